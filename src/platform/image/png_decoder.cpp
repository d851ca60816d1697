// PNG through libpng. Palette and grey pictures keep their depth (2 bits
// widened to 4), 16-bit samples are cut to 8, and an alpha channel goes to
// the image's alpha plane. libpng reports fatal errors by longjmp, so the
// functions that call it hold no C++ object of their own.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "platform/image/decoders.h"

namespace platform {
namespace {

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
    bool interlaced = false;
    size_t rowBytes = 0;  // of one row as libpng gives it
};

void ReadFromInput(png_structp png, png_bytep to, size_t count) {
    auto* input = static_cast<ImageInput*>(png_get_io_ptr(png));
    if (input->Read(to, count) != count) {
        png_error(png, "truncated");
    }
}

void IgnoreWarning(png_structp, png_const_charp) {}

[[noreturn]] void JumpOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Reads the header and sets the transformations; fills `plan`.
bool ReadHeader(png_structp png, png_infop info, PngPlan& plan) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    plan.sourceBits = png_get_channels(png, info) * bitDepth;
    plan.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    switch (colorType) {
        case PNG_COLOR_TYPE_PALETTE:
        case PNG_COLOR_TYPE_GRAY:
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
            if (png_get_valid(png, info, PNG_INFO_tRNS)) {
                png_set_tRNS_to_alpha(png);
            }
            plan.layout =
                (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS)
                    ? Layout::kColorAlpha
                    : Layout::kDirect;
    }
    if (plan.interlaced) {
        png_set_interlace_handling(png);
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

// Reads every row: one at a time through `rows` (one row long), or, for an
// interlaced picture, all at once through `rowPointers`, since each pass
// fills in rows that earlier passes began.
bool ReadRows(png_structp png, const PngPlan& plan, Image& out, uint8_t* rows,
              png_bytep* rowPointers) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int height = out.Height();
    if (plan.interlaced) {
        png_read_image(png, rowPointers);
        if (plan.layout != Layout::kDirect) {
            for (int y = 0; y < height; ++y) {
                StoreRow(plan, rowPointers[y], out, y);
            }
        }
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
bool SetPalette(png_structp png, png_infop info, const PngPlan& plan, Image& out) {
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
        if (!out.CreateAlpha()) {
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
    // Grey pictures get a ramp over the levels their bit depth has.
    const int bits = png_get_bit_depth(png, info) == 16 ? 8 : png_get_bit_depth(png, info);
    const int levels = 1 << bits;
    for (int i = 0; i < levels; ++i) {
        const uint8_t v = static_cast<uint8_t>(i * 255 / (levels - 1));
        out.Palette()[i] = PaletteColor{v, v, v};
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && hasTrans && transColor != nullptr) {
        const int grey =
            png_get_bit_depth(png, info) == 16 ? transColor->gray >> 8 : transColor->gray;
        if (grey < levels) {
            out.SetTransparentIndex(grey);
        }
    }
    return true;
}
// The buffers libpng reads into when rows do not go straight into the image.
bool MakeRowBuffers(const PngPlan& plan, Image& out, std::vector<uint8_t>& rows,
                    std::vector<png_bytep>& rowPointers) {
    try {
        const int height = out.Height();
        if (!plan.interlaced) {
            rows.resize(plan.rowBytes);
            return true;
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

bool DecodePng(ImageInput& input, Image& out) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, ReadFromInput);

    PngPlan plan;
    std::vector<uint8_t> rows;
    std::vector<png_bytep> rowPointers;
    bool ok = ReadHeader(png, info, plan);
    if (ok) {
        const int width = static_cast<int>(png_get_image_width(png, info));
        const int height = static_cast<int>(png_get_image_height(png, info));
        ok = out.Create(width, height, plan.depth, plan.sourceBits);
        if (ok && (plan.layout == Layout::kGreyAlpha || plan.layout == Layout::kColorAlpha)) {
            ok = out.CreateAlpha();
        }
        ok = ok && MakeRowBuffers(plan, out, rows, rowPointers);
        ok = ok && plan.rowBytes <= (plan.layout == Layout::kDirect ? out.Stride() : SIZE_MAX) &&
             ReadRows(png, plan, out, rows.data(), rowPointers.data());
        if (ok) {
            ok = SetPalette(png, info, plan, out);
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
