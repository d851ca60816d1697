// A picture object of a printed page written by us, not by Cairo: Cairo
// draws a placeholder in its place (a JPEG header of the picture's size
// that names it), and the document that owns the page puts the picture's
// own dictionary and bytes there when it is finished. So a PNG goes into
// the page as its own compressed rows and other pixels are compressed once,
// at a speed of our choosing, outside the drawing.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/device_context.h"

namespace platform {

class PageImageStream {
  public:
    virtual ~PageImageStream() = default;

    // Its size in pixels, as coded.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The image dictionary's entries other than /Type, /Subtype, /Width,
    // /Height and /Length: /ColorSpace, /BitsPerComponent, /Filter and
    // what they need.
    virtual std::string Entries() const = 0;
    // The stream's length in bytes, known before it is written.
    virtual std::uint64_t Length() const = 0;
    // Hands exactly Length() bytes to `out`, piece by piece. False when they
    // can no longer be had as they were when the picture was read (its file
    // changed) or `out` refused them. Runs on whatever thread finishes the
    // document; touches nothing but the stream's own data.
    using Out = std::function<bool(const std::uint8_t* data, std::size_t size)>;
    virtual bool Write(const Out& out) const = 0;
    // False when Write() can already be seen to fail (a file that is gone or
    // changed): the page then draws the picture from its pixels instead.
    virtual bool Available() const { return true; }
};

// What a document of ours offers its pages: it takes the streams of the
// pictures drawn on them, named by id.
class PageImageSink {
  public:
    virtual void Add(std::uint64_t id, std::shared_ptr<const PageImageStream> stream) = 0;

  protected:
    ~PageImageSink() = default;
};

// Ties `sink` to a page surface (null unties it).
void SetPageImageSink(cairo_surface_t* page, PageImageSink* sink);
// The sink of the page a context draws on, or null.
PageImageSink* PageImageSinkOf(const DeviceContext& dc);

// The placeholder's name for the picture `id`, as it stands in the page's
// draft (ASCII, fixed length).
std::string PlaceholderToken(std::uint64_t id);
inline constexpr std::size_t kPlaceholderTokenLength = 28;
// The placeholder JPEG's bytes for a picture `width` x `height` of `id`.
std::string PlaceholderJpeg(std::uint64_t id, int width, int height);
// A number no other picture of this run has.
std::uint64_t NewPictureId();

// The pixels of `block` (whole, not reduced) compressed once into a
// temporary file with the PNG predictors: the stream of a Flate image.
// Palette pictures stay palette pictures (an indexed colour space, their
// transparent colour a colour-key mask), so the pixels are exactly the
// picture's. Null for what that cannot show exactly (an alpha plane, a
// transparent colour of several indices) and without a temporary file or
// the memory for it.
std::shared_ptr<const PageImageStream> CompressPixels(const PixelBlock& block);

// Rows of packed red, green, blue bytes, top down, compressed as they come.
class RgbRowCompressor {
  public:
    RgbRowCompressor(int width, int height);
    ~RgbRowCompressor();
    RgbRowCompressor(const RgbRowCompressor&) = delete;
    RgbRowCompressor& operator=(const RgbRowCompressor&) = delete;

    // The next row, width x 3 bytes; false once anything failed.
    bool Add(const std::uint8_t* rgb);
    // After the last row: the stream, or null when anything failed.
    std::shared_ptr<const PageImageStream> Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
