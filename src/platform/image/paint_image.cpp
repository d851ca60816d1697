/*
 * Draws pictures onto device contexts and builds printed-page pictures by describing the image's
 * rows, palette, turn, mirroring and optional alpha plane as a PixelBlock that the device context
 * or page picture reads in place. Both paint functions take one path, through Paint and Block.
 * PagePictureOf tries the file's encoded bytes first, then compressed pixels, then plain pixels.
 * ImageFromBitmap copies a memory context's 32-bit bitmap into a new 24-bit picture.
 */
#include <cstring>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/page_picture.h"
#include "platform/image/kit.h"

namespace {

// Converts each palette entry to a COLORREF; callers keep the result as a local for as long as the
// block built from it is used.
std::vector<COLORREF> PaletteColors(const CxImage& image) {
    std::vector<COLORREF> colors;
    colors.reserve(image.Palette().size());
    for (const platform::PaletteColor& c : image.Palette()) {
        colors.push_back(platform::MakeColor(c.red, c.green, c.blue));
    }
    return colors;
}

// The picture's rows as the device context reads them, in place.
platform::PixelBlock Block(const CxImage& image, const std::vector<COLORREF>& palette,
                           bool withAlpha) {
    platform::PixelBlock block;
    block.rows = image.Row(0);
    block.stride = static_cast<std::ptrdiff_t>(image.Stride());
    block.width = image.ShownWidth();
    block.height = image.ShownHeight();
    block.mirrored = image.Orientation().mirrored;
    block.turns = image.Orientation().turns;
    block.bits_per_pixel = image.Depth();
    block.order = platform::PixelBlock::Order::Bgr;
    block.palette = palette;
    // A negative index, or one past the palette, leaves the block with no transparent colour; a
    // true-colour picture has an empty palette, so it never gets one here.
    const int index = image.TransparentIndex();
    if (index >= 0 && static_cast<size_t>(index) < palette.size()) {
        block.transparent = palette[static_cast<size_t>(index)];
    }
    // The alpha plane holds one byte per stored pixel, so its stride is the stored width.
    if (withAlpha && image.HasAlpha()) {
        block.alpha = image.AlphaRow(0);
        block.alpha_stride = image.Width();
    }
    return block;
}

bool Paint(const CxImage& image, platform::DeviceContext& dc, const platform::Rect& dest,
           bool withAlpha, platform::StretchMode mode) {
    // An empty picture or an empty destination draws nothing and reports false.
    if (!image.HasPixels() || dest.is_empty()) {
        return false;
    }
    const std::vector<COLORREF> palette = PaletteColors(image);
    dc.DrawPixels(Block(image, palette, withAlpha), dest, mode);
    return true;
}

}  // namespace

bool PaintImageKeyed(const CxImage& image, platform::DeviceContext& dc, int x, int y, int width,
                     int height) {
    return Paint(image, dc, platform::Rect::from_size(x, y, width, height), false,
                 platform::StretchMode::Nearest);
}

bool PaintImageBlended(const CxImage& image, platform::DeviceContext& dc, int x, int y, int width,
                       int height, bool smooth) {
    // -1 takes the shown size, after turning: a 100 x 50 picture turned once is drawn 50 x 100.
    const int w = width == -1 ? image.ShownWidth() : width;
    const int h = height == -1 ? image.ShownHeight() : height;
    return Paint(image, dc, platform::Rect::from_size(x, y, w, h), true,
                 smooth ? platform::StretchMode::Halftone : platform::StretchMode::Nearest);
}

platform::PagePicture PagePictureOf(const CxImage& image, int maxWidth, int maxHeight,
                                    bool streamed) {
    if (!image.HasPixels())
        return {};
    // The file's bytes serve while the rows are still the ones decoded from
    // them: then the coded size, lain as the rows lie, is the rows'. The
    // picture is shown as the rows, turned as it is turned.
    if (const auto& encoded = image.Encoded()) {
        const platform::EncodedOrientation rows = image.EncodedLie();
        const platform::EncodedOrientation lie = platform::Composed(image.Orientation(), rows);
        // With an odd number of turns the coded sides swap: a 400 x 300 JPEG whose rows lie turned
        // once has rows 300 wide and 400 tall, which still counts as the same.
        const bool across = rows.turns % 2 != 0;
        const bool same = (across ? encoded->height : encoded->width) == image.Width() &&
                          (across ? encoded->width : encoded->height) == image.Height();
        // A PNG's rows go as they are when the printer has the dots for
        // them; more pixels than that are reduced, as any picture's.
        const bool fits = encoded->anySize ||
                          (image.ShownWidth() <= maxWidth && image.ShownHeight() <= maxHeight);
        // A file changed since it was read prints from the pixels read.
        if (same && streamed && fits && encoded->stream->Available()) {
            platform::PagePicture picture = platform::PagePicture::FromStream(
                encoded->stream, lie.mirrored, lie.turns, encoded->id);
            if (picture.ok())
                return picture;
        }
    }
    const std::vector<COLORREF> palette = PaletteColors(image);
    const platform::PixelBlock block = Block(image, palette, false);
    // Compressed pixels go only to streamed pages; if that fails, the uncompressed form is the
    // last resort.
    if (streamed) {
        platform::PagePicture picture =
            platform::PagePicture::FromPixelsCompressed(block, maxWidth, maxHeight);
        if (picture.ok())
            return picture;
    }
    return platform::PagePicture::FromPixels(block, maxWidth, maxHeight);
}

bool ImageFromBitmap(CxImage& image, platform::DeviceContext& bitmap) {
    const std::optional<platform::BitmapView> view = bitmap.Bitmap();
    CxImage taken;
    // The picture is built in a local, so on any failure `image` keeps what it held; Swap installs
    // it only at the end.
    if (!view || !view->data || !taken.Create(view->width, view->height, 24)) {
        return false;
    }
    for (int y = 0; y < view->height; ++y) {
        const uint8_t* src = view->data + view->stride * y;
        uint8_t* dst = taken.Row(y);
        // Four source bytes per pixel become three: 0x00112233 stores 0x33, 0x22, 0x11, the
        // blue-green-red order that Block reports.
        for (int x = 0; x < view->width; ++x, src += 4, dst += 3) {
            uint32_t pixel;  // 0x00RRGGBB in native byte order
            std::memcpy(&pixel, src, 4);
            dst[0] = static_cast<uint8_t>(pixel);
            dst[1] = static_cast<uint8_t>(pixel >> 8);
            dst[2] = static_cast<uint8_t>(pixel >> 16);
        }
    }
    image.Swap(taken);
    return true;
}
