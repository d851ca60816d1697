/*
 * Holds a decoded picture in memory: packed pixel rows, a palette, an optional alpha plane, and
 * the orientation the rows lie in. Create, CreateLike, Clear and both assignments build a whole
 * image in a local and only then Swap it in, so a failure leaves the target as it was. Swap and
 * Renew give both sides new generation numbers from one process-wide counter. Pixel access reads
 * and writes the packed rows directly, and turning shown coordinates into row coordinates is left
 * to the geometry RowPlace.
 */
#include "platform/image/image.h"

#include <atomic>
#include <cstring>
#include <new>
#include <utility>

#include "platform/gfx/geometry.h"

namespace platform {

bool PixelBlockFits(int64_t width, int64_t height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0 || width > INT32_MAX || height > INT32_MAX ||
        bitsPerPixel > 64) {
        return false;
    }
    // Each factor is below 2^31 and the bit count at most 64, so the
    // product of width and height fits; divide before the last multiply.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Bounding the pixels by 2^31 here keeps the multiply below at most 2^37, so it cannot wrap.
    // For example, 16384 x 16384 is 2^28 pixels: at 8 bits that is exactly the limit and passes,
    // but at 24 bits it fails.
    if (pixels > kMaxPixelBlockBytes * 8) {
        return false;
    }
    return pixels * static_cast<uint64_t>(bitsPerPixel) / 8 <= kMaxPixelBlockBytes;
}

void Image::Renew() {
    // One counter serves every image. fetch_add hands out distinct values in any order, and the +1
    // means a renewed image never shows the 0 of a default-constructed one.
    static std::atomic<uint64_t> last{0};
    m_generation = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

size_t RowBytes(int width, int depth) {
    // Rounds up to whole bytes with no further padding: width 10 gives 2 bytes at depth 1, 5 at
    // depth 4 and 30 at depth 24.
    return (static_cast<size_t>(width) * static_cast<size_t>(depth) + 7) / 8;
}

Image::Image(const Image& other)
    : m_width(other.m_width),
      m_height(other.m_height),
      m_depth(other.m_depth),
      m_stride(other.m_stride),
      m_palette(other.m_palette),
      m_transparentIndex(other.m_transparentIndex),
      m_encoded(other.m_encoded),
      m_encodedLie(other.m_encodedLie),
      m_orientation(other.m_orientation) {
    // The copy gets its own generation. The encoded picture is shared through the shared_ptr,
    // while the pixels and the alpha plane are duplicated.
    Renew();
    if (other.m_pixels) {
        const size_t bytes = m_stride * static_cast<size_t>(m_height);
        m_pixels = AllocatePixelMemory(bytes);
        if (!m_pixels) {
            // A constructor cannot return failure, so it throws. operator= relies on this to leave
            // its target untouched.
            throw std::bad_alloc();
        }
        std::memcpy(m_pixels.get(), other.m_pixels.get(), bytes);
    }
    if (other.m_alpha) {
        // The alpha plane has no stride: one byte per pixel, rows of exactly m_width bytes.
        const size_t bytes = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
        m_alpha = AllocatePixelMemory(bytes);
        if (!m_alpha) {
            throw std::bad_alloc();
        }
        std::memcpy(m_alpha.get(), other.m_alpha.get(), bytes);
    }
}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        // The copy is made before anything changes, so a bad_alloc leaves *this as it was.
        Image copy(other);
        Swap(copy);
    }
    return *this;
}

Image::Image(Image&& other) noexcept {
    // Starts empty and swaps, so `other` is left as a default image, with both generations
    // renewed.
    Swap(other);
}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        // Taking through a temporary leaves `other` empty rather than holding this image's old
        // content, which is freed when `taken` goes out of scope.
        Image taken(std::move(other));
        Swap(taken);
    }
    return *this;
}

bool Image::Create(int width, int height, int depth, int sourceBitsPerPixel) {
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) {
        return false;
    }
    // Both bit counts must fit. A file declaring 32 bits per pixel but held at depth 24 is checked
    // at 32 as well as at 24.
    if (!PixelBlockFits(width, height, sourceBitsPerPixel > 0 ? sourceBitsPerPixel : depth) ||
        !PixelBlockFits(width, height, depth)) {
        return false;
    }
    const size_t stride = RowBytes(width, depth);
    Image made;
    made.m_pixels = AllocatePixelMemory(stride * static_cast<size_t>(height));
    if (!made.m_pixels) {
        return false;
    }
    made.m_width = width;
    made.m_height = height;
    made.m_depth = depth;
    made.m_stride = stride;
    if (depth <= 8) {
        // Gives 2, 16 or 256 black entries. A 24-bit image keeps an empty palette.
        made.m_palette.assign(size_t{1} << depth, PaletteColor{});
    }
    // Swapped in only after the allocation succeeds. The defaults of `made` give no alpha, no
    // encoded picture and transparent index -1.
    Swap(made);
    return true;
}

bool Image::CreateLike(const Image& model, int width, int height) {
    Image made;
    // No source bit count is passed, so the limit is checked at the model's depth only.
    if (!made.Create(width, height, model.m_depth)) {
        return false;
    }
    // This replaces the 2^depth black palette from Create. The model's palette may be of any size.
    made.m_palette = model.m_palette;
    made.m_transparentIndex = model.m_transparentIndex;
    // The new plane is all opaque; the model's alpha values are not copied.
    if (model.HasAlpha() && !made.CreateAlpha()) {
        return false;
    }
    Swap(made);
    return true;
}

void Image::Clear() {
    Image empty;
    Swap(empty);
}

void Image::Swap(Image& other) noexcept {
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_depth, other.m_depth);
    std::swap(m_stride, other.m_stride);
    std::swap(m_pixels, other.m_pixels);
    std::swap(m_alpha, other.m_alpha);
    std::swap(m_palette, other.m_palette);
    std::swap(m_transparentIndex, other.m_transparentIndex);
    std::swap(m_encoded, other.m_encoded);
    std::swap(m_encodedLie, other.m_encodedLie);
    std::swap(m_orientation, other.m_orientation);
    // Generations are not exchanged. Both sides get new numbers, so neither keeps a number tied to
    // other content.
    Renew();
    other.Renew();
}

void Image::RowPlace(int x, int y, int& rowX, int& rowY) const {
    // The member hides the free function of the same name.
    const Point p =
        ::platform::RowPlace(x, y, m_width, m_height, m_orientation.turns, m_orientation.mirrored);
    rowX = p.x, rowY = p.y;
}

EncodedOrientation Composed(EncodedOrientation outer, EncodedOrientation inner) {
    // A mirror before a turn is the opposite turn before the mirror.
    const int innerTurns = outer.mirrored ? (4 - inner.turns) % 4 : inner.turns;
    return {outer.mirrored != inner.mirrored, (outer.turns + innerTurns) % 4};
}

int Image::IndexAt(int x, int y) const {
    const uint8_t* row = Row(y);
    switch (m_depth) {
        case 1:
            // Eight pixels per byte, pixel 0 in the high bit. For x = 10 that is byte 1, shifted
            // right by 5.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            // Two pixels per byte: even x in the high nibble, odd x in the low nibble.
            return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
        default:
            return row[x];
    }
}

void Image::SetIndex(int x, int y, int index) {
    uint8_t* row = Row(y);
    switch (m_depth) {
        case 1: {
            // Only this pixel's bit changes, and only the low bit of `index` is used. SetIndex,
            // like Row writes, leaves the generation as it is.
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            row[x >> 3] =
                static_cast<uint8_t>((index & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
            break;
        }
        case 4:
            if (x & 1) {
                row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
            } else {
                // The index is masked to 4 bits, and the odd neighbour's low nibble is kept.
                row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
            }
            break;
        default:
            row[x] = static_cast<uint8_t>(index);
    }
}

PaletteColor Image::ColorAt(int x, int y) const {
    if (m_depth == 24) {
        // Rows store blue, green, red, which is the field order of PaletteColor.
        const uint8_t* p = Row(y) + static_cast<size_t>(x) * 3;
        return PaletteColor{p[0], p[1], p[2]};
    }
    const size_t index = static_cast<size_t>(IndexAt(x, y));
    // An index past the end of the palette reads as black.
    return index < m_palette.size() ? m_palette[index] : PaletteColor{};
}

bool Image::CreateAlpha() {
    const size_t bytes = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    // Replaces any plane already there. On failure m_alpha is null, so HasAlpha() turns false, and
    // the generation is renewed either way.
    m_alpha = AllocatePixelMemory(bytes);
    Renew();
    if (!m_alpha) {
        return false;
    }
    std::memset(m_alpha.get(), 255, bytes);
    return true;
}

bool Image::AlphaIsAll(uint8_t value) const {
    // With no plane the answer is false, even for 255.
    if (!m_alpha) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    for (size_t i = 0; i < bytes; ++i) {
        if (m_alpha[i] != value) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
