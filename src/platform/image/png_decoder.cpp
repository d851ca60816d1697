// PNG through libpng. Palette and grey pictures keep their depth (2 bits
// widened to 4), 16-bit samples are cut to 8, and an alpha channel goes to
// the image's alpha plane. libpng reports fatal errors by longjmp, so the
// functions that call it hold no C++ object of their own.
//
// Only the chunks that make the picture are read (IHDR, PLTE, tRNS, IDAT);
// the others before the image data are passed over here, unparsed and
// unread, whatever their size, up to a number no picture needs. Every chunk
// read has its CRC checked, the last one of the image data included. What
// libpng calls benign errors refuse the file until the last row is being
// read; from then on only what could change the picture does: a wrong CRC,
// the rows cut short. The zlib stream's tail (its Adler-32, bytes after its
// end, no end at all, the file ending in it or in the CRC after it) cannot,
// and is read within a small bound; the chunks after the image data are not
// read at all. Image data, counted with each chunk's own twelve bytes, is
// bounded by the rows it must make.
//
// libpng gives up on a row when zlib finds a wrong Adler-32 while making it,
// so the last four bytes of each image data chunk, where a stream's Adler-32
// lies, go to libpng alone: the last row is made before they are read, and
// a wrong checksum after it is only a warning. One that zlib still finds in
// the last row (the stream ends four bytes or more before its chunk does)
// has the file read again with the check left out. Only a stream seen whole,
// its Adler-32 checked and nothing after its end, is handed on as fit to be
// copied as it is.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/image/decoders.h"

namespace platform {
namespace {

// Deflate stores data at worst a little larger than it is; twice the
// filtered rows and a margin is more than any encoder writes.
constexpr uint64_t kDataPerRowByte = 2;
constexpr uint64_t kDataMargin = 64 << 10;
// A chunk's length, type and CRC, counted as image data: empty chunks cost
// work too.
constexpr uint64_t kChunkOverhead = 12;
// What may be read once every row is in: an encoder's stream ends a few
// bytes after its last row.
constexpr uint64_t kTailBytes = 64 << 10;
// Image data in more chunks than this is no stream to copy as it is (and
// their list, 16 bytes a chunk, stays within the decoder's room).
constexpr size_t kMaxDataChunks = size_t{1} << 18;
// Unused chunks before the image data: more than this is no picture, only
// work (a chunk's header costs a few nanoseconds to pass over).
constexpr int kMaxUnusedChunks = 1 << 20;
// libpng's own refill of image data; each chunk's last kCheckBytes come
// in a read of their own.
constexpr size_t kDataRead = 8192;
constexpr size_t kCheckBytes = 4;
constexpr png_uint_32 kIdat = 0x49444154;  // "IDAT"
constexpr png_uint_32 kTrns = 0x74524E53;  // "tRNS"

// How the rows libpng gives us become the image's rows.
enum class Layout {
    kDirect,      // the image's own row layout (palette, grey, BGR)
    kWidenTwo,    // 2-bit indices, stored as 4-bit
    kGreyAlpha,   // grey, alpha
    kColorAlpha,  // blue, green, red, alpha
};

struct PngPlan {
    Layout layout = Layout::kDirect;
    int depth = 0;
    int sourceBits = 0;
    int sourceDepth = 0;  // bits per sample in the file
    bool interlaced = false;
    size_t rowBytes = 0;  // of one row as libpng gives it
};

struct PngReader {
    ImageInput* input = nullptr;
    DecodeWork* work = nullptr;  // counts the image data read
    uint64_t dataRows = 0;       // rows with data, over all passes
    uint64_t rowsDone = 0;
    bool seenData = false;     // the first image data chunk has begun
    int unusedChunks = 0;      // passed over before it
    bool inData = false;       // the chunk being read is image data
    bool lastRow = false;      // reading the last row or past it
    bool warned = false;       // libpng warned since then
    bool stopped = false;      // a chunk other than image data came after the rows
    bool ended = false;        // the input ended after the rows
    bool checkFailed = false;  // zlib found a wrong Adler-32 while making a row
    uint64_t dataLeft = 0;     // of the image data chunk being read
    uint64_t tailLeft = kTailBytes;
    int readsAfterRows = 0;
    bool checkAfterRows = false;  // the first read after the rows was its chunk's last four bytes
    bool crcAfterRows = false;    // the last read after the rows was a CRC
    std::vector<InputChunk> chunks;  // the image data's, as read
    bool chunkUnlisted = false;      // one is missing from `chunks`
    // Every row is in: what libpng reads from here on is the stream's tail.
    bool RowsComplete() const { return dataRows != 0 && rowsDone == dataRows; }
    // What follows the rows cannot be read: nothing is missing from them.
    bool TailCut() const { return RowsComplete() && (stopped || ended); }
    // After the last row only its chunk's last four bytes, where the
    // Adler-32 lies, and that chunk's CRC were read, without a warning.
    // Whether the stream ended in those four bytes is known only by what
    // follows them (DecodeOnce looks).
    bool StreamWhole() const {
        return RowsComplete() && !warned && !stopped && !ended && readsAfterRows == 2 &&
               checkAfterRows && crcAfterRows && !chunkUnlisted;
    }
};

// A chunk libpng would only pass over: ancillary, not tRNS, of a well-formed
// type and length (libpng refuses the others, so they go to it).
bool Unused(const uint8_t* header) {
    const uint32_t length = Big32(header);
    const uint32_t type = Big32(header + 4);
    if (length > 0x7FFFFFFFu || (header[4] & 0x20) == 0 || type == kTrns) {
        return false;
    }
    for (int i = 4; i < 8; ++i) {
        const uint8_t c = header[i] & ~0x20;
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

// Sets how much libpng reads of an image data chunk with `left` bytes to go:
// its last four bytes alone.
void PlanDataRead(png_structp png, uint64_t left) {
    const uint64_t next =
        left > kCheckBytes ? std::min<uint64_t>(left - kCheckBytes, kDataRead) : kCheckBytes;
    png_set_compression_buffer_size(png, static_cast<size_t>(next));
}

// libpng reads each chunk header alone, in eight bytes. Before the image
// data, unused chunks are passed over here; image data chunks are noted
// and counted; after the rows, any other chunk ends the reading.
void ReadChunkHeader(png_structp png, PngReader& reader, png_bytep to, size_t count) {
    for (;;) {
        if (count != 8 || reader.input->Read(to, 8) != 8) {
            reader.ended = reader.RowsComplete();
            png_error(png, "truncated");
        }
        if (Big32(to + 4) == kIdat) {
            reader.inData = reader.seenData = true;
            reader.dataLeft = Big32(to);
            PlanDataRead(png, reader.dataLeft);
            if (!reader.RowsComplete() && !reader.work->Spend(kChunkOverhead)) {
                png_error(png, "more image data than rows");
            }
            // No exception may pass through libpng: a list that cannot grow
            // only keeps the stream from being copied.
            try {
                if (reader.chunks.size() < kMaxDataChunks) {
                    reader.chunks.push_back({reader.input->Position(), Big32(to), 0});
                } else {
                    reader.chunkUnlisted = true;
                }
            } catch (const std::bad_alloc&) {
                reader.chunkUnlisted = true;
            }
            return;
        }
        reader.inData = false;
        if (reader.RowsComplete()) {
            reader.stopped = true;
            png_error(png, "image data ended");
        }
        if (reader.seenData || !Unused(to)) {
            return;
        }
        if (++reader.unusedChunks > kMaxUnusedChunks) {
            png_error(png, "too many chunks");
        }
        if (!reader.input->Skip(uint64_t{Big32(to)} + 4)) {
            png_error(png, "truncated");
        }
    }
}

void ReadFromInput(png_structp png, png_bytep to, size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    const png_uint_32 where = png_get_io_state(png) & PNG_IO_MASK_LOC;
    if (reader->RowsComplete()) {
        if (count > reader->tailLeft) {
            png_error(png, "image data runs on past the rows");
        }
        reader->tailLeft -= count;
        if (reader->readsAfterRows++ == 0) {
            reader->checkAfterRows = reader->inData && where == PNG_IO_CHUNK_DATA &&
                                     count == kCheckBytes && count == reader->dataLeft;
        }
        reader->crcAfterRows = where == PNG_IO_CHUNK_CRC;
    }
    if (where == PNG_IO_CHUNK_HDR) {
        ReadChunkHeader(png, *reader, to, count);
        return;
    }
    if (reader->input->Read(to, count) != count) {
        reader->ended = reader->RowsComplete();
        png_error(png, "truncated");
    }
    if (!reader->inData) {
        return;
    }
    if (where == PNG_IO_CHUNK_DATA) {
        if (!reader->RowsComplete() && !reader->work->Spend(count)) {
            png_error(png, "more image data than rows");
        }
        reader->dataLeft -= std::min<uint64_t>(count, reader->dataLeft);
        PlanDataRead(png, reader->dataLeft);
    }
    if (where == PNG_IO_CHUNK_CRC && count == 4 && !reader->chunks.empty()) {
        reader->chunks.back().crc = Big32(to);
    }
}

// From the last row on, libpng's benign errors (bytes after the stream's
// end, a stream that goes on) are warnings: they cannot change the picture.
void BeginLastRow(png_structp png, PngReader& reader) {
    png_set_benign_errors(png, 1);
    reader.lastRow = true;
}

// Called by libpng for each row it has decoded, before it is stored.
void CountRow(png_structp png, png_row_infop, png_bytep) {
    auto* reader = static_cast<PngReader*>(png_get_user_transform_ptr(png));
    if (++reader->rowsDone + 1 == reader->dataRows) {
        BeginLastRow(png, *reader);
    }
}

// Rows that carry data: an interlaced picture's passes that hold pixels.
uint64_t DataRows(uint32_t width, uint32_t height, bool interlaced) {
    if (!interlaced) {
        return height;
    }
    uint64_t rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
        if (PNG_PASS_COLS(width, pass) != 0) {
            rows += PNG_PASS_ROWS(height, pass);
        }
    }
    return rows;
}

void NoteWarning(png_structp png, png_const_charp) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    if (reader->lastRow) {
        reader->warned = true;
    }
}

// libpng's own allocations, counted; each block starts with its size so
// that freeing it can give the bytes back.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp CountedMalloc(png_structp png, png_alloc_size_t bytes) {
    auto* memory = static_cast<DecodeMemory*>(png_get_mem_ptr(png));
    if (bytes > SIZE_MAX - kBlockHeader || !memory->Take(bytes + kBlockHeader)) {
        return nullptr;
    }
    auto* block = static_cast<uint8_t*>(std::malloc(bytes + kBlockHeader));
    if (!block) {
        memory->Give(bytes + kBlockHeader);
        return nullptr;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    return block + kBlockHeader;
}

void CountedFree(png_structp png, png_voidp pointer) {
    if (!pointer) {
        return;
    }
    uint8_t* block = static_cast<uint8_t*>(pointer) - kBlockHeader;
    png_alloc_size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    static_cast<DecodeMemory*>(png_get_mem_ptr(png))->Give(bytes + kBlockHeader);
    std::free(block);
}

[[noreturn]] void JumpOnError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    // zlib's words for a wrong Adler-32.
    if (std::strstr(message, "incorrect data check")) {
        reader->checkFailed = true;
    }
    png_longjmp(png, 1);
}

// Reads the header and sets the transformations; fills `plan`.
bool ReadHeader(png_structp png, png_infop info, PngReader& reader, PngPlan& plan) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    const png_uint_32 pictureWidth = png_get_image_width(png, info);
    const png_uint_32 pictureHeight = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    plan.sourceBits = png_get_channels(png, info) * bitDepth;
    plan.sourceDepth = bitDepth;
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    plan.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
            // Cut to 8 bits, several grey values would share the one that
            // is transparent; libpng matches it on all 16 before cutting.
            if (bitDepth == 16 && hasTrns) {
                png_set_tRNS_to_alpha(png);
                plan.depth = 8;
                plan.layout = Layout::kGreyAlpha;
                break;
            }
            [[fallthrough]];
        case PNG_COLOR_TYPE_PALETTE:
            plan.depth = bitDepth == 16 ? 8 : bitDepth == 2 ? 4 : bitDepth;
            plan.layout = bitDepth == 2 ? Layout::kWidenTwo : Layout::kDirect;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            plan.depth = 8;
            plan.layout = Layout::kGreyAlpha;
            break;
        default:
            plan.depth = 24;
            png_set_bgr(png);
            if (hasTrns) {
                png_set_tRNS_to_alpha(png);
            }
            plan.layout = (colorType & PNG_COLOR_MASK_ALPHA) || hasTrns ? Layout::kColorAlpha
                                                                        : Layout::kDirect;
    }
    if (plan.interlaced) {
        png_set_interlace_handling(png);
    }
    png_set_read_user_transform_fn(png, CountRow);
    png_set_user_transform_info(png, &reader, 0, 0);
    // The filtered rows as stored: each with its filter byte.
    const uint64_t storedRow =
        (uint64_t{pictureWidth} * static_cast<uint64_t>(plan.sourceBits) + 7) / 8 + 1;
    reader.work->Allow(kDataPerRowByte * storedRow * pictureHeight + kDataMargin);
    reader.dataRows = DataRows(pictureWidth, pictureHeight, plan.interlaced);
    if (reader.dataRows == 1) {
        BeginLastRow(png, reader);
    }
    png_read_update_info(png, info);
    plan.rowBytes = png_get_rowbytes(png, info);
    return true;
}

void StoreRow(const PngPlan& plan, const uint8_t* from, Image& out, int y) {
    uint8_t* row = out.Row(y);
    const int width = out.Width();
    switch (plan.layout) {
        case Layout::kDirect:
            if (from != row) {
                std::memcpy(row, from, out.Stride());
            }
            break;
        case Layout::kWidenTwo:
            for (int x = 0; x < width; ++x) {
                out.SetIndex(x, y, (from[x >> 2] >> (6 - 2 * (x & 3))) & 3);
            }
            break;
        case Layout::kGreyAlpha: {
            uint8_t* alpha = out.AlphaRow(y);
            for (int x = 0; x < width; ++x) {
                row[x] = from[2 * x];
                alpha[x] = from[2 * x + 1];
            }
            break;
        }
        case Layout::kColorAlpha: {
            uint8_t* alpha = out.AlphaRow(y);
            for (int x = 0; x < width; ++x, row += 3, from += 4) {
                row[0] = from[0];
                row[1] = from[1];
                row[2] = from[2];
                alpha[x] = from[3];
            }
            break;
        }
    }
}

void StoreInterlaced(const PngPlan& plan, Image& out, png_bytep* rowPointers) {
    if (plan.layout != Layout::kDirect) {
        for (int y = 0; y < out.Height(); ++y) {
            StoreRow(plan, rowPointers[y], out, y);
        }
    }
}

// Reads every row: one at a time through `rows` (one row long), or, for an
// interlaced picture, all at once through `rowPointers`, since each pass
// fills in rows that earlier passes began. libpng finishes the stream
// inside the call that reads the last row; when it is stopped there at the
// chunk after the image data or at the input's end, that row is in all the
// same and only its storing is left.
bool ReadRows(png_structp png, const PngReader& reader, const PngPlan& plan, Image& out,
              uint8_t* rows, png_bytep* rowPointers) {
    if (setjmp(png_jmpbuf(png))) {
        if (!reader.TailCut()) {
            return false;
        }
        if (plan.interlaced) {
            StoreInterlaced(plan, out, rowPointers);
        } else {
            const int last = out.Height() - 1;
            StoreRow(plan, plan.layout == Layout::kDirect ? out.Row(last) : rows, out, last);
        }
        return true;
    }
    const int height = out.Height();
    if (plan.interlaced) {
        png_read_image(png, rowPointers);
        StoreInterlaced(plan, out, rowPointers);
        return true;
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* target = plan.layout == Layout::kDirect ? out.Row(y) : rows;
        png_read_row(png, target, nullptr);
        StoreRow(plan, target, out, y);
    }
    return true;
}

// False when there is no memory for the alpha plane it needs.
bool SetPalette(png_structp png, png_infop info, const PngPlan& plan, Image& out,
                DecodeMemory& memory) {
    const int colorType = png_get_color_type(png, info);
    png_colorp colors = nullptr;
    int count = 0;
    png_bytep trans = nullptr;
    int transCount = 0;
    png_color_16p transColor = nullptr;
    const bool hasTrans = png_get_tRNS(png, info, &trans, &transCount, &transColor) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_get_PLTE(png, info, &colors, &count);
        for (int i = 0; i < count && i < static_cast<int>(out.Palette().size()); ++i) {
            out.Palette()[i] = PaletteColor{colors[i].blue, colors[i].green, colors[i].red};
        }
        if (!hasTrans || trans == nullptr) {
            return true;
        }
        // One fully transparent entry is a transparent colour; anything
        // finer needs the alpha plane.
        int clear = -1;
        bool partial = false;
        for (int i = 0; i < transCount; ++i) {
            if (trans[i] == 0 && clear < 0) {
                clear = i;
            } else if (trans[i] != 255) {
                partial = true;
            }
        }
        if (!partial) {
            out.SetTransparentIndex(clear);
            return true;
        }
        if (!CreateAlphaCounted(out, memory)) {
            return false;
        }
        for (int y = 0; y < out.Height(); ++y) {
            uint8_t* alpha = out.AlphaRow(y);
            for (int x = 0; x < out.Width(); ++x) {
                const int index = out.IndexAt(x, y);
                alpha[x] = index < transCount ? trans[index] : 255;
            }
        }
        return true;
    }
    if (plan.depth == 24) {
        return true;
    }
    // Grey pictures get a ramp over the levels their bit depth has. libpng
    // now reports the depth after cutting 16 bits to 8; the plan kept the file's.
    const int bits = plan.sourceDepth == 16 ? 8 : plan.sourceDepth;
    const int levels = 1 << bits;
    for (int i = 0; i < levels; ++i) {
        const uint8_t v = static_cast<uint8_t>(i * 255 / (levels - 1));
        out.Palette()[i] = PaletteColor{v, v, v};
    }
    // A 16-bit transparent grey is in the alpha plane already.
    if (colorType == PNG_COLOR_TYPE_GRAY && plan.sourceDepth < 16 && hasTrans &&
        transColor != nullptr && transColor->gray < levels) {
        out.SetTransparentIndex(transColor->gray);
    }
    return true;
}
// The buffers libpng reads into when rows do not go straight into the image.
bool MakeRowBuffers(const PngPlan& plan, Image& out, DecodeMemory& memory,
                    std::vector<uint8_t>& rows, std::vector<png_bytep>& rowPointers) {
    try {
        const int height = out.Height();
        if (!plan.interlaced) {
            if (!memory.Take(plan.rowBytes)) {
                return false;
            }
            rows.resize(plan.rowBytes);
            return true;
        }
        const uint64_t rowBytes = plan.layout != Layout::kDirect ? plan.rowBytes : 0;
        if (!memory.Take((rowBytes + sizeof(png_bytep)) * static_cast<uint64_t>(height))) {
            return false;
        }
        if (plan.layout != Layout::kDirect) {
            rows.resize(plan.rowBytes * static_cast<size_t>(height));
        }
        rowPointers.resize(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            rowPointers[y] = plan.layout == Layout::kDirect
                                 ? out.Row(y)
                                 : rows.data() + plan.rowBytes * static_cast<size_t>(y);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

enum class Outcome { kRead, kRefused, kCheckFailedInLastRow };

// Whether the chunk after those read is image data too. The stream may then
// go on in it past the four bytes taken for its Adler-32 (a checksum split
// between chunks), which cannot be told from more data after its end.
bool ImageDataFollows(ImageInput& input) {
    uint8_t header[8];
    return input.Read(header, sizeof header) == sizeof header && Big32(header + 4) == kIdat;
}

Outcome DecodeOnce(ImageInput& input, Image& out, DecodeMemory& memory, DecodeWork& work,
                   bool checkAdler, std::vector<InputChunk>* wholeStream) {
    PngReader reader;
    reader.input = &input;
    reader.work = &work;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &reader, JumpOnError,
                                               NoteWarning, &memory, CountedMalloc, CountedFree);
    if (!png) {
        return Outcome::kRefused;
    }
    png_set_benign_errors(png, 0);
    // Chunks other than the few that make the picture are skipped without
    // being held, so no chunk length needs a limit; those few carry their
    // own (IHDR 13 bytes, PLTE 768, tRNS 256), and image data is bounded
    // by the rows it makes.
    png_set_chunk_malloc_max(png, 0);
    if (!checkAdler) {
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Outcome::kRefused;
    }
    png_set_read_fn(png, &reader, ReadFromInput);

    PngPlan plan;
    std::vector<uint8_t> rows;
    std::vector<png_bytep> rowPointers;
    bool ok = ReadHeader(png, info, reader, plan);
    if (ok) {
        const int width = static_cast<int>(png_get_image_width(png, info));
        const int height = static_cast<int>(png_get_image_height(png, info));
        ok = CreateCounted(out, memory, width, height, plan.depth, plan.sourceBits);
        if (ok && (plan.layout == Layout::kGreyAlpha || plan.layout == Layout::kColorAlpha)) {
            ok = CreateAlphaCounted(out, memory);
        }
        ok = ok && MakeRowBuffers(plan, out, memory, rows, rowPointers);
        ok = ok && plan.rowBytes <= (plan.layout == Layout::kDirect ? out.Stride() : SIZE_MAX) &&
             ReadRows(png, reader, plan, out, rows.data(), rowPointers.data());
        if (ok) {
            ok = SetPalette(png, info, plan, out, memory);
            if (out.HasAlpha() && out.AlphaIsAll(255)) {
                out.DropAlpha();
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        out.Clear();
        return reader.checkFailed && reader.lastRow && !reader.RowsComplete()
                   ? Outcome::kCheckFailedInLastRow
                   : Outcome::kRefused;
    }
    if (wholeStream && checkAdler && reader.StreamWhole() && !ImageDataFollows(input)) {
        *wholeStream = std::move(reader.chunks);
    }
    return Outcome::kRead;
}

}  // namespace

bool DecodePng(ImageInput& input, Image& out, DecodeMemory& memory, DecodeWork& work,
               std::vector<InputChunk>* wholeStream) {
    if (wholeStream) {
        wholeStream->clear();
    }
    const uint64_t inUse = memory.InUse();
    const Outcome first = DecodeOnce(input, out, memory, work, true, wholeStream);
    if (first != Outcome::kCheckFailedInLastRow || !input.Rewind()) {
        return first == Outcome::kRead;
    }
    // Only the Adler-32 was wrong, found before the last row was made: read
    // again without it.
    memory.Give(memory.InUse() - inUse);
    work = DecodeWork();
    return DecodeOnce(input, out, memory, work, false, nullptr) == Outcome::kRead;
}

}  // namespace platform
