// A picture on a printed page (a PDF) at its own resolution: placed with a
// transformation onto a rectangle in fractions of a device unit and cut to
// a rectangle or a ring by a clip path, never resampled to printer dots
// (the printer's raster filter does that). A JPEG goes into the page as
// its own bytes, stored once however often it is drawn.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/page_image_stream.h"

namespace platform {

// The shape a placed picture is cut to: a rectangle, or the ring between
// the ellipse inscribed in `outer` and the one inscribed in `hole`.
struct PictureClip {
    enum class Kind { Rectangle, Ring };
    Kind kind = Kind::Rectangle;
    RectF outer;
    RectF hole;

    static PictureClip Rect(const RectF& r) { return {Kind::Rectangle, r, {}}; }
    static PictureClip Ring(const RectF& outer, const RectF& hole) {
        return {Kind::Ring, outer, hole};
    }
};

class PagePicture {
  public:
    PagePicture() = default;
    PagePicture(const PagePicture& other);
    PagePicture& operator=(const PagePicture& other);
    ~PagePicture();

    // The JPEG `bytes` (kept alive by `keep` while any page needs them),
    // coded `width` x `height`; its pixels as displayed are the coded ones
    // mirrored left to right first when `mirrored`, then turned `turns`
    // quarter turns clockwise. Pages store pictures of one `id` once, so
    // `id` is NewPictureId()'s (page_image_stream.h), the one numbering of
    // every picture, and only copies of one picture share it.
    static PagePicture FromJpeg(std::shared_ptr<const void> keep,
                                std::span<const std::uint8_t> bytes, int width, int height,
                                bool mirrored, int turns, std::uint64_t id);
    // The pixels of `block`, reduced by area averages to at most
    // `maxWidth` x `maxHeight` where they have more; not ok() without the
    // memory for them.
    static PagePicture FromPixels(const PixelBlock& block, int maxWidth, int maxHeight);
    // A picture whose object the page's document writes itself from
    // `stream` (page_image_stream.h), oriented and numbered as FromJpeg's.
    // Drawn only on a page with a sink.
    static PagePicture FromStream(std::shared_ptr<const PageImageStream> stream, bool mirrored,
                                  int turns, std::uint64_t id);
    // For a page with a sink: FromPixels's pixels compressed once by us,
    // never held as a surface. Not ok() where that cannot show them exactly
    // (see CompressPixels) or without the memory.
    static PagePicture FromPixelsCompressed(const PixelBlock& block, int maxWidth, int maxHeight);

    bool ok() const { return surface_ != nullptr; }
    // Its size as displayed, in its own pixels (the block's own size for
    // pixels reduced from a block: placement stays in the block's terms).
    int width() const { return turns_ % 2 ? codedHeight_ : codedWidth_; }
    int height() const { return turns_ % 2 ? codedWidth_ : codedHeight_; }

    // Draws the part `source` of the picture (in its displayed pixels)
    // stretched onto `dest` (the context's device units, fractions kept)
    // without smoothing, each pixel a sharp-edged block, cut to `clip`.
    void Draw(DeviceContext& dc, const RectF& source, const RectF& dest,
              const PictureClip& clip) const;

  private:
    cairo_surface_t* surface_ = nullptr;
    std::shared_ptr<const PageImageStream> stream_;
    std::uint64_t id_ = 0;
    // The surface's pixels are scaled to the coded picture, which is
    // mirrored, then turned, to the displayed one.
    int storedWidth_ = 0;
    int storedHeight_ = 0;
    int codedWidth_ = 0;
    int codedHeight_ = 0;
    bool mirrored_ = false;
    int turns_ = 0;
};

// Fills a frame `width` units wide just outside `inside` (fractions kept).
void FillFrame(DeviceContext& dc, const RectF& inside, double width, COLORREF color);

// True for a page that keeps pictures at their own resolution and
// fractions of a device unit (a PDF); false for pixel targets.
bool IsVectorPage(const DeviceContext& dc);

}  // namespace platform
