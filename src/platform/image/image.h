// A picture held in memory: top-down rows of pixels at the depth the file
// gave (1, 4 or 8 bits of palette index, or 24 bits of blue, green, red),
// an optional palette, an optional alpha plane and an optional transparent
// palette index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/page_image_stream.h"
#include "platform/image/pixel_memory.h"

namespace platform {

struct PaletteColor {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
};

// The file a picture was decoded from, for a printed page that carries the
// picture at its own resolution in the file's own bytes: a JPEG whole, a
// PNG's compressed rows, read again from the file when the page is written
// (file_stream.h). Shared, never changed, by the copies of the picture.
struct EncodedPicture {
    std::shared_ptr<const PageImageStream> stream;
    // A JPEG goes at its own size whatever the printer's dots: its bytes are
    // fewer than any reduction's. A PNG only within them.
    bool anySize = false;
    int width = 0;  // as coded
    int height = 0;
    uint64_t id = 0;  // the same file, the same id: a page stores it once
};

// How the pixels of a picture lie against its coded picture: mirrored
// left to right first when `mirrored`, then turned `turns` quarter turns
// clockwise as displayed.
struct EncodedOrientation {
    bool mirrored = false;
    int turns = 0;  // 0 to 3
    friend bool operator==(const EncodedOrientation&, const EncodedOrientation&) = default;
};

// The largest pixel block we agree to hold, in bytes.
inline constexpr uint64_t kMaxPixelBlockBytes = 268435456;

// True when width x height pixels of bitsPerPixel bits stay within the
// limit. Computed in 64 bits so that huge headers cannot wrap around.
bool PixelBlockFits(int64_t width, int64_t height, int bitsPerPixel);

class Image {
  public:
    Image() = default;
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image() = default;

    // Makes an image of the given size and depth (1, 4, 8 or 24) with
    // uninitialised rows, a palette of 2^depth black entries for palette
    // depths, no alpha and no transparent index. The size limit is checked
    // with sourceBitsPerPixel (the bits per pixel the file declares), or with
    // the depth when it is 0. On failure the image is left as it was.
    bool Create(int width, int height, int depth, int sourceBitsPerPixel = 0);
    // Makes an image of the given size with the depth, palette and
    // transparent index of `model`, and an (opaque) alpha plane when it has one.
    bool CreateLike(const Image& model, int width, int height);
    void Clear();
    void Swap(Image& other) noexcept;

    // A number that no other content had: it changes whenever the image
    // takes other content (Create, Clear, copy, move, Swap, every kit
    // operation), its alpha plane or its transparent index. Writing pixels
    // through Row() keeps it. Lets viewers keep scaled copies.
    uint64_t Generation() const { return m_generation; }

    bool HasPixels() const { return m_pixels != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Depth() const { return m_depth; }
    bool IsTrueColor() const { return m_depth == 24; }
    size_t Stride() const { return m_stride; }
    uint8_t* Row(int y) { return m_pixels.get() + m_stride * static_cast<size_t>(y); }
    const uint8_t* Row(int y) const { return m_pixels.get() + m_stride * static_cast<size_t>(y); }

    std::vector<PaletteColor>& Palette() { return m_palette; }
    const std::vector<PaletteColor>& Palette() const { return m_palette; }

    // Palette index of a pixel of a 1, 4 or 8 bit image (bits from the high end).
    int IndexAt(int x, int y) const;
    void SetIndex(int x, int y, int index);
    // The colour of any pixel, whatever the depth.
    PaletteColor ColorAt(int x, int y) const;

    // One byte of opacity per pixel, rows of Width() bytes; 255 is opaque.
    bool HasAlpha() const { return m_alpha != nullptr; }
    bool CreateAlpha();  // all opaque; false when there is no memory for it
    void DropAlpha() {
        m_alpha.reset();
        Renew();
    }
    uint8_t* AlphaRow(int y) { return m_alpha.get() + static_cast<size_t>(m_width) * y; }
    const uint8_t* AlphaRow(int y) const {
        return m_alpha.get() + static_cast<size_t>(m_width) * y;
    }
    // True when the alpha plane holds `value` for every pixel.
    bool AlphaIsAll(uint8_t value) const;

    // The file the pixels were decoded from (a JPEG), or null. Every change
    // of the pixels but a turn drops it: Create, CreateLike and Clear give
    // an image without one; whoever writes pixels through Row() into a
    // picture that has one drops it with SetEncoded(nullptr).
    const std::shared_ptr<const EncodedPicture>& Encoded() const { return m_encoded; }
    EncodedOrientation EncodedLie() const { return m_encodedLie; }
    void SetEncoded(std::shared_ptr<const EncodedPicture> encoded, EncodedOrientation lie = {}) {
        m_encoded = std::move(encoded);
        m_encodedLie = lie;
    }

    // How the rows lie against the picture as it is shown: the picture is
    // the rows mirrored first when `mirrored`, then turned `turns` quarter
    // turns clockwise. A turn of the picture changes only this, never the
    // rows. Width(), Height(), Row(), IndexAt() and ColorAt() speak of the
    // rows; the kit's operations (kit.h) of the picture as shown.
    EncodedOrientation Orientation() const { return m_orientation; }
    void SetOrientation(EncodedOrientation orientation) {
        m_orientation = orientation;
        Renew();
    }
    int ShownWidth() const { return m_orientation.turns % 2 ? m_height : m_width; }
    int ShownHeight() const { return m_orientation.turns % 2 ? m_width : m_height; }
    // The place in the rows of the shown picture's pixel (x, y).
    void RowPlace(int x, int y, int& rowX, int& rowY) const;
    // The colour of the shown picture's pixel (x, y).
    PaletteColor ShownColorAt(int x, int y) const {
        int rx = 0, ry = 0;
        RowPlace(x, y, rx, ry);
        return ColorAt(rx, ry);
    }
    // Copies the shown picture's pixel (x, y) to the rows' pixel (toX, toY)
    // of `to`, an image made like this one (CreateLike): its colour or
    // palette index, and its alpha.
    void CopyShownPixel(int x, int y, Image& to, int toX, int toY) const {
        int rx = 0, ry = 0;
        RowPlace(x, y, rx, ry);
        if (m_depth == 24)
            std::memcpy(to.Row(toY) + 3 * static_cast<size_t>(toX),
                        Row(ry) + 3 * static_cast<size_t>(rx), 3);
        else
            to.SetIndex(toX, toY, IndexAt(rx, ry));
        if (HasAlpha())
            to.AlphaRow(toY)[toX] = AlphaRow(ry)[rx];
    }

    // The palette index drawn as transparent, or -1.
    int TransparentIndex() const { return m_transparentIndex; }
    void SetTransparentIndex(int index) {
        m_transparentIndex = index;
        Renew();
    }

  private:
    void Renew();

    uint64_t m_generation = 0;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    size_t m_stride = 0;
    PixelMemory m_pixels;
    PixelMemory m_alpha;
    std::vector<PaletteColor> m_palette;
    int m_transparentIndex = -1;
    std::shared_ptr<const EncodedPicture> m_encoded;
    EncodedOrientation m_encodedLie;
    EncodedOrientation m_orientation;
};

// `outer` applied after `inner`: the one orientation that does both.
EncodedOrientation Composed(EncodedOrientation outer, EncodedOrientation inner);

// Bytes of one packed row of `width` pixels at `depth` bits.
size_t RowBytes(int width, int depth);

}  // namespace platform
