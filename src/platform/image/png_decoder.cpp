// PNG through libpng. Palette and grey pictures keep their depth (2 bits
// widened to 4), 16-bit samples are cut to 8, and an alpha channel goes to
// the image's alpha plane. libpng reports fatal errors by longjmp, so the
// functions that call it hold no C++ object of their own.
//
// Only the chunks that make the picture are read (IHDR, PLTE, tRNS, IDAT);
// the rest are skipped unparsed and unallocated, whatever their size. What
// libpng calls benign errors refuse the file, until the last row is in:
// from then on nothing more is read, since what follows in the stream
// (extra data, a missing or wrong checksum, no end chunk) cannot change the
// picture. Image data is bounded by the rows it must make.
#include <png.h>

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
constexpr png_uint_32 kIdat = 0x49444154;  // "IDAT"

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
    // Every row is in: whatever libpng reads or says from here on is left.
    bool RowsComplete() const { return dataRows != 0 && rowsDone == dataRows; }
};

void ReadFromInput(png_structp png, png_bytep to, size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (reader->RowsComplete()) {
        png_error(png, "rows complete");
    }
    if (reader->input->Read(to, count) != count) {
        png_error(png, "truncated");
    }
    if ((png_get_io_state(png) & PNG_IO_CHUNK_DATA) != 0 && png_get_io_chunk_type(png) == kIdat &&
        !reader->work->Spend(count)) {
        png_error(png, "more image data than rows");
    }
}

// Called by libpng for each row it has decoded, before it is stored.
void CountRow(png_structp png, png_row_infop, png_bytep) {
    ++static_cast<PngReader*>(png_get_user_transform_ptr(png))->rowsDone;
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

void IgnoreWarning(png_structp, png_const_charp) {}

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

[[noreturn]] void JumpOnError(png_structp png, png_const_charp) {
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
// inside the call that reads the last row; when it gives up there, that
// row is in all the same and only its storing is left.
bool ReadRows(png_structp png, const PngReader& reader, const PngPlan& plan, Image& out,
              uint8_t* rows, png_bytep* rowPointers) {
    if (setjmp(png_jmpbuf(png))) {
        if (!reader.RowsComplete()) {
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

}  // namespace

bool DecodePng(ImageInput& input, Image& out, DecodeMemory& memory, DecodeWork& work) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError,
                                               IgnoreWarning, &memory, CountedMalloc, CountedFree);
    if (!png) {
        return false;
    }
    png_set_benign_errors(png, 0);
    // Chunks other than the few that make the picture are skipped without
    // being held, so no chunk length needs a limit; those few carry their
    // own (IHDR 13 bytes, PLTE 768, tRNS 256), and image data is bounded
    // by the rows it makes.
    png_set_chunk_malloc_max(png, 0);
    // zlib checks the stream's Adler-32 in the call that yields the last
    // row's bytes; a wrong one would cost a picture whose rows are whole.
    // Each chunk's CRC still guards the data.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngReader reader{&input, &work};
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
    }
    return ok;
}

}  // namespace platform
