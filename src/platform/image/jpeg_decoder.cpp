// JPEG through libjpeg-turbo, decoded straight into the image's rows, or
// through a band of rows when the colours need converting (CMYK) or the
// EXIF orientation turns or mirrors the picture.
//
// Every block libjpeg asks its memory manager for is counted against the
// decode's bound before it is allocated, and the whole-picture coefficient
// buffer of a progressive file is foreseen from the header, so that a tiny
// file declaring a huge picture is refused before any large allocation.
//
// libjpeg reports fatal errors by longjmp, so the functions that call it
// hold no C++ object of their own; buffers belong to their callers.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "platform/image/decoders.h"
#include "platform/image/exif_orientation.h"

namespace platform {
namespace {

// Each scan walks every block of its components again, and a refinement
// scan every coefficient of its band in each block, whatever its data, so a
// small file of many nearly empty scans would cost minutes. A scan costs
// kBlockUnits a block, plus one unit for every eight coefficients of its
// band, two when it refines. The scans are bounded by their work: at most
// kUnitsPerBlock for each block of the picture (32 first scans of the
// whole picture; libjpeg's own progressions take some 75 to 85, and one
// refinement of 63 coefficients 23), plus a little for tiny pictures, and
// at most kMaxScans of them.
constexpr uint64_t kBlockUnits = 8;
constexpr uint64_t kUnitsPerBlock = 32 * kBlockUnits;
constexpr uint64_t kScanWorkMargin = 65536;
constexpr int kMaxScans = 1000;
constexpr int kBandRows = 16;
// The longest marker segment: a 16-bit length that counts itself.
constexpr size_t kMaxSegment = 0xFFFF - 2;
// libjpeg takes its input a piece at a time, looking at every byte of it,
// and tiny segments, fill bytes or bytes between markers cost it a few
// nanoseconds each. The bytes it reads are bounded: kHeaderBytes before the
// frame header is known (long segments it passes over without reading), and
// kBytesPerBlock more for each block of the picture (noise at the best
// quality takes some 90).
constexpr size_t kSourcePiece = 4096;
constexpr uint64_t kHeaderBytes = 64 << 20;
constexpr uint64_t kBytesPerBlock = 256;

struct JpegReader {
    jpeg_error_mgr manager;  // first, as libjpeg's error manager
    std::jmp_buf jump;
    jpeg_progress_mgr progress;
    DecodeMemory* memory = nullptr;
    DecodeWork* work = nullptr;
    int countedScan = 0;  // the last scan whose blocks `work` holds
    bool firstScanDamaged = false;
    bool dataEnded = false;  // the source hands out only end markers now
    // The EXIF orientation: from the first APP1 segment before the image
    // data that gives one other than 1, read into `segment`.
    int orientation = 1;
    bool headerRead = false;
    uint8_t* segment = nullptr;  // kMaxSegment bytes
    // The source libjpeg reads from.
    jpeg_source_mgr source;
    ImageInput* input = nullptr;
    uint8_t* piece = nullptr;  // kSourcePiece bytes
    uint64_t sourceLeft = kHeaderBytes;
    bool sourceStarted = false;
    // libjpeg's own memory methods, called once a request is counted.
    decltype(jpeg_memory_mgr::alloc_small) allocSmall = nullptr;
    decltype(jpeg_memory_mgr::alloc_large) allocLarge = nullptr;
    decltype(jpeg_memory_mgr::alloc_sarray) allocSarray = nullptr;
    decltype(jpeg_memory_mgr::alloc_barray) allocBarray = nullptr;
    decltype(jpeg_memory_mgr::request_virt_sarray) requestVirtSarray = nullptr;
    decltype(jpeg_memory_mgr::request_virt_barray) requestVirtBarray = nullptr;
};

JpegReader& ReaderOf(j_common_ptr info) {
    return *static_cast<JpegReader*>(info->client_data);
}

[[noreturn]] void JumpOnError(j_common_ptr info) {
    std::longjmp(ReaderOf(info).jump, 1);
}

// Warnings (a missing end marker, bytes after it) leave the picture as
// libjpeg gives it, except that a progressive picture needs its first
// scan whole: without it there is no picture, only grey.
void NoteWarning(j_common_ptr common, int level) {
    if (level >= 0) {
        return;
    }
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    const int code = common->err->msg_code;
    // Huffman data warns when it runs short; arithmetic data only shows it
    // by reaching the end of the file.
    const bool shortData = code == JWRN_HIT_MARKER || (info->arith_code && code == JWRN_JPEG_EOF);
    if (info->progressive_mode && info->input_scan_number <= 1 && shortData) {
        ReaderOf(common).firstScanDamaged = true;
    }
    if (code == JWRN_JPEG_EOF) {
        ReaderOf(common).dataEnded = true;
    }
}
void IgnoreOutput(j_common_ptr) {}

// Blocks of the whole picture, every component.
uint64_t PictureBlocks(const jpeg_decompress_struct& info) {
    uint64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& c = info.comp_info[i];
        blocks += uint64_t{c.width_in_blocks} * c.height_in_blocks;
    }
    return blocks;
}

// libjpeg calls this between rows of input; the blocks of a scan are
// counted as soon as its header has been read, before its data.
void LimitScans(j_common_ptr common) {
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    JpegReader& reader = ReaderOf(common);
    if (info->input_scan_number > kMaxScans) {
        JumpOnError(common);
    }
    if (info->input_scan_number == reader.countedScan) {
        return;
    }
    reader.countedScan = info->input_scan_number;
    uint64_t blocks = 0;
    for (int i = 0; i < info->comps_in_scan; ++i) {
        const jpeg_component_info* c = info->cur_comp_info[i];
        blocks += uint64_t{c->width_in_blocks} * c->height_in_blocks;
    }
    const uint64_t band = info->Se >= info->Ss ? static_cast<uint64_t>(info->Se - info->Ss) + 1 : 1;
    const uint64_t perBlock = kBlockUnits + band * (info->Ah != 0 ? 2 : 1) / 8;
    if (!reader.work->Spend(blocks * perBlock)) {
        JumpOnError(common);
    }
}

// Our source hands out an end marker at the end of the input, after a
// warning, as libjpeg's own do, and refuses the file past its bound.
void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info) {
    JpegReader& reader = ReaderOf(reinterpret_cast<j_common_ptr>(info));
    if (reader.sourceLeft == 0) {
        JumpOnError(reinterpret_cast<j_common_ptr>(info));
    }
    size_t got = reader.input->Read(
        reader.piece, static_cast<size_t>(std::min<uint64_t>(kSourcePiece, reader.sourceLeft)));
    reader.sourceLeft -= got;
    if (got == 0) {
        if (!reader.sourceStarted) {
            ERREXIT(info, JERR_INPUT_EMPTY);
        }
        WARNMS(info, JWRN_JPEG_EOF);
        reader.piece[0] = 0xFF;
        reader.piece[1] = JPEG_EOI;
        got = 2;
    }
    reader.sourceStarted = true;
    info->src->next_input_byte = reader.piece;
    info->src->bytes_in_buffer = got;
    return TRUE;
}

// Long segments are passed over in the input, unread.
void SkipSource(j_decompress_ptr info, long count) {
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr& source = *info->src;
    const auto n = static_cast<uint64_t>(count);
    if (n <= source.bytes_in_buffer) {
        source.next_input_byte += n;
        source.bytes_in_buffer -= static_cast<size_t>(n);
        return;
    }
    const uint64_t beyond = n - source.bytes_in_buffer;
    source.bytes_in_buffer = 0;
    // What is not there, or cannot be passed over, shows as the end of the
    // data at the next fill, as the input then gives nothing more.
    static_cast<void>(ReaderOf(reinterpret_cast<j_common_ptr>(info)).input->Skip(beyond));
}

void UseSource(jpeg_decompress_struct& info, JpegReader& reader, ImageInput& input) {
    reader.input = &input;
    reader.source.init_source = InitSource;
    reader.source.fill_input_buffer = FillSource;
    reader.source.skip_input_data = SkipSource;
    reader.source.resync_to_restart = jpeg_resync_to_restart;
    reader.source.term_source = TermSource;
    reader.source.next_input_byte = nullptr;
    reader.source.bytes_in_buffer = 0;
    info.src = &reader.source;
}

// One byte through libjpeg's source. Ours never suspend: at the end of the
// data they hand out an end marker.
uint8_t NextByte(j_decompress_ptr info) {
    jpeg_source_mgr& source = *info->src;
    if (source.bytes_in_buffer == 0 && !source.fill_input_buffer(info)) {
        JumpOnError(reinterpret_cast<j_common_ptr>(info));
    }
    --source.bytes_in_buffer;
    return *source.next_input_byte++;
}

// Copies `count` bytes to `to` in the source's own pieces, and stops where
// the data ends, leaving the end marker the source then hands out for
// libjpeg to find. How many it took.
size_t TakeBytes(j_decompress_ptr info, JpegReader& reader, uint8_t* to, size_t count) {
    jpeg_source_mgr& source = *info->src;
    size_t taken = 0;
    while (taken < count && !reader.dataEnded) {
        if (source.bytes_in_buffer == 0) {
            if (!source.fill_input_buffer(info)) {
                JumpOnError(reinterpret_cast<j_common_ptr>(info));
            }
            if (reader.dataEnded) {
                break;
            }
        }
        const size_t n = std::min(count - taken, source.bytes_in_buffer);
        std::memcpy(to + taken, source.next_input_byte, n);
        source.next_input_byte += n;
        source.bytes_in_buffer -= n;
        taken += n;
    }
    return taken;
}

// An APP1 segment, read into one reused buffer instead of being saved by
// libjpeg: a file may carry a thousand of them.
boolean ReadApp1(j_decompress_ptr info) {
    JpegReader& reader = ReaderOf(reinterpret_cast<j_common_ptr>(info));
    const unsigned high = NextByte(info);
    const size_t length = (size_t{high} << 8 | NextByte(info));
    if (length < 2) {
        JumpOnError(reinterpret_cast<j_common_ptr>(info));
    }
    if (reader.headerRead || reader.orientation != 1) {
        SkipSource(info, static_cast<long>(length - 2));
        return TRUE;
    }
    const size_t taken = TakeBytes(info, reader, reader.segment, length - 2);
    reader.orientation = ExifOrientation({reader.segment, taken});
    return TRUE;
}

void Charge(j_common_ptr info, uint64_t bytes) {
    if (!ReaderOf(info).memory->Take(bytes)) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        JumpOnError(info);
    }
}

uint64_t RowsBytes(uint64_t rowBytes, uint64_t rows) {
    return rowBytes * rows + rows * sizeof(void*);
}

void* AllocSmall(j_common_ptr info, int pool, size_t bytes) {
    Charge(info, bytes);
    return ReaderOf(info).allocSmall(info, pool, bytes);
}
void* AllocLarge(j_common_ptr info, int pool, size_t bytes) {
    Charge(info, bytes);
    return ReaderOf(info).allocLarge(info, pool, bytes);
}
JSAMPARRAY AllocSarray(j_common_ptr info, int pool, JDIMENSION samples, JDIMENSION rows) {
    Charge(info, RowsBytes(uint64_t{samples} * sizeof(JSAMPLE), rows));
    return ReaderOf(info).allocSarray(info, pool, samples, rows);
}
JBLOCKARRAY AllocBarray(j_common_ptr info, int pool, JDIMENSION blocks, JDIMENSION rows) {
    Charge(info, RowsBytes(uint64_t{blocks} * sizeof(JBLOCK), rows));
    return ReaderOf(info).allocBarray(info, pool, blocks, rows);
}
// Whole-picture arrays are held in memory entire (there is no backing
// store), so they are counted in full when they are asked for.
jvirt_sarray_ptr RequestVirtSarray(j_common_ptr info, int pool, boolean zero, JDIMENSION samples,
                                   JDIMENSION rows, JDIMENSION access) {
    Charge(info, RowsBytes(uint64_t{samples} * sizeof(JSAMPLE), rows));
    return ReaderOf(info).requestVirtSarray(info, pool, zero, samples, rows, access);
}
jvirt_barray_ptr RequestVirtBarray(j_common_ptr info, int pool, boolean zero, JDIMENSION blocks,
                                   JDIMENSION rows, JDIMENSION access) {
    Charge(info, RowsBytes(uint64_t{blocks} * sizeof(JBLOCK), rows));
    return ReaderOf(info).requestVirtBarray(info, pool, zero, blocks, rows, access);
}

void CountMemory(jpeg_decompress_struct& info, JpegReader& reader) {
    jpeg_memory_mgr& mem = *info.mem;
    reader.allocSmall = mem.alloc_small, mem.alloc_small = AllocSmall;
    reader.allocLarge = mem.alloc_large, mem.alloc_large = AllocLarge;
    reader.allocSarray = mem.alloc_sarray, mem.alloc_sarray = AllocSarray;
    reader.allocBarray = mem.alloc_barray, mem.alloc_barray = AllocBarray;
    reader.requestVirtSarray = mem.request_virt_sarray, mem.request_virt_sarray = RequestVirtSarray;
    reader.requestVirtBarray = mem.request_virt_barray, mem.request_virt_barray = RequestVirtBarray;
}

bool StartJpeg(jpeg_decompress_struct& info, JpegReader& reader, ImageInput& input) {
    static_assert(kMaxSegment < (size_t{1} << 16));
    if (setjmp(reader.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    CountMemory(info, reader);
    reader.progress.progress_monitor = LimitScans;
    info.progress = &reader.progress;
    UseSource(info, reader, input);
    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, ReadApp1);
    jpeg_read_header(&info, TRUE);
    reader.headerRead = true;
    reader.sourceLeft += kBytesPerBlock * PictureBlocks(info);
    return true;
}

bool PlanOutput(jpeg_decompress_struct& info, JpegReader& reader, J_COLOR_SPACE space) {
    if (setjmp(reader.jump)) {
        return false;
    }
    info.out_color_space = space;
    jpeg_calc_output_dimensions(&info);
    return true;
}

bool BeginOutput(jpeg_decompress_struct& info, JpegReader& reader) {
    if (setjmp(reader.jump)) {
        return false;
    }
    jpeg_start_decompress(&info);
    return true;
}

// A picture of several scans is gathered whole before its first row comes
// out: one block of coefficients per 8 x 8 pixels of each component.
uint64_t CoefficientBytes(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode && info.comps_in_scan >= info.num_components) {
        return 0;
    }
    uint64_t bytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& c = info.comp_info[i];
        const uint64_t columns =
            (uint64_t{c.width_in_blocks} + c.h_samp_factor - 1) / c.h_samp_factor * c.h_samp_factor;
        const uint64_t rows = (uint64_t{c.height_in_blocks} + c.v_samp_factor - 1) /
                              c.v_samp_factor * c.v_samp_factor;
        bytes += RowsBytes(columns * sizeof(JBLOCK), rows);
    }
    return bytes;
}

// Where a band's pixels go in the upright picture: the byte offset of
// source pixel (x, y) is origin + x * stepX + y * stepY.
struct Placement {
    ptrdiff_t origin = 0;
    ptrdiff_t stepX = 0;
    ptrdiff_t stepY = 0;
};

Placement PlaceFor(int orientation, int width, int height, int bytes, ptrdiff_t stride) {
    const ptrdiff_t lastX = static_cast<ptrdiff_t>(width - 1);
    const ptrdiff_t lastY = static_cast<ptrdiff_t>(height - 1);
    const ptrdiff_t b = bytes;
    switch (orientation) {
        case 2:  // mirrored left to right
            return {lastX * b, -b, stride};
        case 3:  // turned half round
            return {lastY * stride + lastX * b, -b, -stride};
        case 4:  // mirrored top to bottom
            return {lastY * stride, b, -stride};
        case 5:  // mirrored along the main diagonal
            return {0, stride, b};
        case 6:  // needs a quarter turn clockwise
            return {lastY * b, stride, -b};
        case 7:  // mirrored along the other diagonal
            return {lastX * stride + lastY * b, -stride, -b};
        case 8:  // needs a quarter turn anticlockwise
            return {lastX * stride, -stride, b};
        default:
            return {0, b, stride};
    }
}

// Adobe writes CMYK inverted, so each value is already 255 - ink; the
// colour is the product, rounded. Works in place, four bytes to three.
void CmykToBgr(uint8_t* row, JDIMENSION width) {
    uint8_t* dst = row;
    for (JDIMENSION x = 0; x < width; ++x, dst += 3) {
        const uint8_t* p = row + 4 * static_cast<size_t>(x);
        const unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        dst[0] = static_cast<uint8_t>((y * k + 127) / 255);
        dst[1] = static_cast<uint8_t>((m * k + 127) / 255);
        dst[2] = static_cast<uint8_t>((c * k + 127) / 255);
    }
}

void CopyPixel(uint8_t* to, const uint8_t* from, int bytes) {
    to[0] = from[0];
    if (bytes == 3) {
        to[1] = from[1];
        to[2] = from[2];
    }
}

bool ReadDirect(jpeg_decompress_struct& info, JpegReader& reader, Image& out) {
    if (setjmp(reader.jump)) {
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[8];
        int count = 0;
        const int left = static_cast<int>(info.output_height - info.output_scanline);
        for (; count < 8 && count < left; ++count) {
            rows[count] = out.Row(y + count);
        }
        jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    return true;
}

// Reads kBandRows rows at a time into `band` (rows of `bandStride` bytes),
// converts them and places them where the orientation puts them.
bool ReadThroughBand(jpeg_decompress_struct& info, JpegReader& reader, Image& out, bool cmyk,
                     int orientation, uint8_t* band, size_t bandStride) {
    if (setjmp(reader.jump)) {
        return false;
    }
    const int width = static_cast<int>(info.output_width);
    const int bytes = out.Depth() / 8;
    const Placement place = PlaceFor(orientation, width, static_cast<int>(info.output_height),
                                     bytes, static_cast<ptrdiff_t>(out.Stride()));
    uint8_t* const target = out.Row(0);
    while (info.output_scanline < info.output_height) {
        const int first = static_cast<int>(info.output_scanline);
        JSAMPROW rows[kBandRows];
        for (int r = 0; r < kBandRows; ++r) {
            rows[r] = band + bandStride * static_cast<size_t>(r);
        }
        int count = 0;
        while (count < kBandRows && info.output_scanline < info.output_height) {
            count += static_cast<int>(jpeg_read_scanlines(
                &info, rows + count, static_cast<JDIMENSION>(kBandRows - count)));
        }
        if (cmyk) {
            for (int r = 0; r < count; ++r) {
                CmykToBgr(rows[r], info.output_width);
            }
        }
        // Offsets, not moving pointers: a pointer stepped past the first
        // pixel would point outside the picture.
        const ptrdiff_t start = place.origin + place.stepY * first;
        if (orientation >= 5) {
            // Source rows become columns: walk the band a column at a time
            // so that each write lands beside the one before.
            for (int x = 0; x < width; ++x) {
                const ptrdiff_t column = start + place.stepX * x;
                const size_t from = static_cast<size_t>(x) * static_cast<size_t>(bytes);
                for (int r = 0; r < count; ++r) {
                    CopyPixel(target + column + place.stepY * r, rows[r] + from, bytes);
                }
            }
        } else {
            for (int r = 0; r < count; ++r) {
                const uint8_t* src = rows[r];
                const ptrdiff_t row = start + place.stepY * r;
                for (int x = 0; x < width; ++x, src += bytes) {
                    CopyPixel(target + row + place.stepX * x, src, bytes);
                }
            }
        }
    }
    return true;
}

}  // namespace

bool DecodeJpeg(ImageInput& input, Image& out, DecodeMemory& memory, DecodeWork& work,
                int* exifOrientation) {
    jpeg_decompress_struct info{};
    JpegReader reader{};
    reader.memory = &memory;
    reader.work = &work;
    info.client_data = &reader;
    info.err = jpeg_std_error(&reader.manager);
    reader.manager.error_exit = JumpOnError;
    reader.manager.emit_message = NoteWarning;
    reader.manager.output_message = IgnoreOutput;
    std::vector<uint8_t> band;
    if (!memory.Take(kMaxSegment + kSourcePiece)) {
        return false;
    }
    const std::unique_ptr<uint8_t[]> segment(new (std::nothrow) uint8_t[kMaxSegment]);
    const std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[kSourcePiece]);
    if (!segment || !piece) {
        return false;
    }
    reader.segment = segment.get();
    reader.piece = piece.get();

    bool ok = StartJpeg(info, reader, input);
    if (ok) {
        work.Allow(kUnitsPerBlock * PictureBlocks(info) + kScanWorkMargin);
        const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        if (exifOrientation)
            *exifOrientation = reader.orientation;
        const int orientation = exifOrientation ? 1 : reader.orientation;
        const bool turned = orientation >= 5;
        ok = PixelBlockFits(info.image_width, info.image_height, info.num_components * 8) &&
             PlanOutput(info, reader,
                        grey   ? JCS_GRAYSCALE
                        : cmyk ? JCS_CMYK
                               : JCS_EXT_BGR);
        const int width = static_cast<int>(info.output_width);
        const int height = static_cast<int>(info.output_height);
        const int depth = grey ? 8 : 24;
        const bool throughBand = cmyk || orientation != 1;
        const size_t bandStride =
            static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components);
        const uint64_t bandBytes = throughBand ? uint64_t{bandStride} * kBandRows : 0;
        // Refused here, before any of it is allocated, when the pixels and
        // the coefficients together would pass the bound.
        ok = ok && memory.Fits(uint64_t{RowBytes(width, depth)} * static_cast<uint64_t>(height) +
                               CoefficientBytes(info) + bandBytes);
        ok = ok && CreateCounted(out, memory, turned ? height : width, turned ? width : height,
                                 depth, info.num_components * 8);
        if (ok && grey) {
            for (int i = 0; i < 256; ++i) {
                const uint8_t v = static_cast<uint8_t>(i);
                out.Palette()[i] = PaletteColor{v, v, v};
            }
        }
        ok = ok && BeginOutput(info, reader) && !reader.firstScanDamaged;
        if (ok && throughBand) {
            ok = memory.Take(bandBytes);
            try {
                band.resize(static_cast<size_t>(bandBytes));
            } catch (const std::bad_alloc&) {
                ok = false;
            }
        }
        ok = ok && (throughBand ? ReadThroughBand(info, reader, out, cmyk, orientation, band.data(),
                                                  bandStride)
                                : ReadDirect(info, reader, out));
        ok = ok && !reader.firstScanDamaged;
    }
    // The rest of the stream is not read: once every row is in, what
    // follows cannot change the picture.
    jpeg_destroy_decompress(&info);
    if (!ok) {
        out.Clear();
    }
    return ok;
}

}  // namespace platform
