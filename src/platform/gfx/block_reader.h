// Reading a PixelBlock's rows as premultiplied ARGB words, for the drawing
// code of this folder.
#pragma once

#include <cstdint>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"

namespace platform {

// Scales each colour channel by a/255, rounding to nearest, and puts a in the top byte, the layout
// of Cairo's premultiplied ARGB32. For c = 200 and a = 128: (25600 + 127) / 255 = 100.
inline std::uint32_t Premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, unsigned a) {
    auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Reads rows of a block as premultiplied ARGB words.
class BlockReader {
  public:
    // Holds a reference, so the block and every buffer it points to must outlive the reader.
    explicit BlockReader(const PixelBlock& b) : b_(b) {}

    // Checks only the pointers, sizes and depth; the palette, strides and turns are not checked
    // here.
    bool Valid() const {
        const int bpp = b_.bits_per_pixel;
        return b_.rows != nullptr && b_.width > 0 && b_.height > 0 &&
               (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24);
    }
    // With neither an alpha plane nor a transparent colour, every pixel Row gives has alpha 0xFF,
    // and Row skips its second pass.
    bool Opaque() const { return b_.alpha == nullptr && !b_.transparent.has_value(); }

    // The pixels xs[0..n) of row y into out[0..n). The format is decided once
    // per row: this loop is what a large picture costs.
    void Row(int y, const int* xs, int n, std::uint32_t* out) const {
        // A turned or mirrored block needs each pixel's stored column and row worked out
        // separately, so it takes the slower path.
        if (b_.turns != 0 || b_.mirrored) {
            TurnedRow(y, xs, n, out);
            return;
        }
        // The offset is computed in ptrdiff_t so that y times a large stride does not overflow
        // int.
        const std::uint8_t* row = b_.rows + static_cast<std::ptrdiff_t>(y) * b_.stride;
        if (b_.bits_per_pixel == 24) {
            // Red is byte 2 for Bgr and byte 0 for Rgb; green is byte 1 in both orders.
            const bool bgr = b_.order == PixelBlock::Order::Bgr;
            const int r = bgr ? 2 : 0;
            const int bl = bgr ? 0 : 2;
            for (int i = 0; i < n; ++i) {
                const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(xs[i]) * 3;
                out[i] =
                    0xFF000000u | (std::uint32_t{p[r]} << 16) | (std::uint32_t{p[1]} << 8) | p[bl];
            }
        } else {
            const int bpp = b_.bits_per_pixel;
            // For 1, 4 or 8 bits the mask is 0x1, 0xF or 0xFF.
            const unsigned mask = (1u << bpp) - 1;
            for (int i = 0; i < n; ++i) {
                const int bit = xs[i] * bpp;
                // Pixels are packed from the high bits of each byte downwards. With 4 bits, x = 3
                // gives bit 12, byte 1 and shift 8 - 4 - 4 = 0, the low nibble. With 1 bit, x = 10
                // gives byte 1 and shift 5.
                const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & mask;
                // An index beyond the palette gives black instead of reading outside it.
                const COLORREF c = index < b_.palette.size() ? b_.palette[index] : 0;
                out[i] = 0xFF000000u | (std::uint32_t{RedOf(c)} << 16) |
                         (std::uint32_t{GreenOf(c)} << 8) | BlueOf(c);
            }
        }
        if (Opaque()) {
            return;
        }
        // One byte per pixel with its own stride, indexed by the same stored columns as the colour
        // rows.
        const std::uint8_t* alpha =
            b_.alpha != nullptr ? b_.alpha + static_cast<std::ptrdiff_t>(y) * b_.alpha_stride
                                : nullptr;
        // The key carries 0xFF in its top byte, like every pixel above, so it is non-zero whenever
        // a transparent colour is set. Here 0 means no key, and no opaque pixel can equal it.
        const std::uint32_t key =
            b_.transparent.has_value()
                ? 0xFF000000u | (std::uint32_t{RedOf(*b_.transparent)} << 16) |
                      (std::uint32_t{GreenOf(*b_.transparent)} << 8) | BlueOf(*b_.transparent)
                : 0;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = out[i];
            // A keyed pixel becomes fully transparent 0, and the alpha plane is not read for it.
            if (key != 0 && p == key) {
                out[i] = 0;
            } else if (alpha != nullptr) {
                out[i] = Premultiplied((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, alpha[xs[i]]);
            }
        }
    }

  private:
    // Where the drawn picture's pixel (x, y) lies in the rows.
    void Stored(int x, int y, int& sx, int& sy) const {
        // After an odd number of turns the stored rows are height wide and width high, so the
        // sizes handed to RowPlace are swapped.
        const bool across = b_.turns % 2 != 0;
        const Point p = RowPlace(x, y, across ? b_.height : b_.width, across ? b_.width : b_.height,
                                 b_.turns, b_.mirrored);
        sx = p.x, sy = p.y;
    }

    // Row() of a turned or mirrored picture, pixel by pixel.
    void TurnedRow(int y, const int* xs, int n, std::uint32_t* out) const {
        // The same key as in Row: 0 only when no transparent colour is set.
        const std::uint32_t key =
            b_.transparent.has_value()
                ? 0xFF000000u | (std::uint32_t{RedOf(*b_.transparent)} << 16) |
                      (std::uint32_t{GreenOf(*b_.transparent)} << 8) | BlueOf(*b_.transparent)
                : 0;
        const int bpp = b_.bits_per_pixel;
        for (int i = 0; i < n; ++i) {
            int sx = 0, sy = 0;
            Stored(xs[i], y, sx, sy);
            const std::uint8_t* row = b_.rows + static_cast<std::ptrdiff_t>(sy) * b_.stride;
            std::uint32_t p;
            if (bpp == 24) {
                const std::uint8_t* q = row + static_cast<std::ptrdiff_t>(sx) * 3;
                const bool bgr = b_.order == PixelBlock::Order::Bgr;
                p = 0xFF000000u | (std::uint32_t{q[bgr ? 2 : 0]} << 16) |
                    (std::uint32_t{q[1]} << 8) | q[bgr ? 0 : 2];
            } else {
                const unsigned mask = (1u << bpp) - 1;
                const int bit = sx * bpp;
                const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & mask;
                const COLORREF c = index < b_.palette.size() ? b_.palette[index] : 0;
                p = 0xFF000000u | (std::uint32_t{RedOf(c)} << 16) |
                    (std::uint32_t{GreenOf(c)} << 8) | BlueOf(c);
            }
            if (key != 0 && p == key) {
                p = 0;
            } else if (b_.alpha != nullptr) {
                // The alpha plane follows the stored layout, so it is read at (sx, sy) rather than
                // at the drawn position.
                const unsigned a = b_.alpha[static_cast<std::ptrdiff_t>(sy) * b_.alpha_stride + sx];
                p = Premultiplied((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, a);
            }
            out[i] = p;
        }
    }

    const PixelBlock& b_;
};

}  // namespace platform
