// The imaging kit's operations under the names the program uses. A picture
// is a platform::Image; the program's code knows it as CxImage.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/image/image.h"

namespace platform {
class DeviceContext;
class PagePicture;
}  // namespace platform

using CxImage = platform::Image;

// Loads a file with the decoder of `format` alone (1 BMP, 2 GIF first frame,
// 3 JPEG, 4 PNG). On failure the image keeps what it held. A picture whose
// pixel block passes the size limit is refused, and so is a file whose
// decoding would need more than that limit plus 32 MB in all (pixels and
// the decoder's buffers together), or whose decoding would take far more
// work than its picture needs. A PNG whose rows are all there is read
// whatever follows them. A JPEG comes upright as its EXIF orientation says.
bool ReadImageFile(CxImage& image, const std::wstring& path, int format);
// Loads a picture built into the program, found by name and type ("PNG" for
// names beginning "IDP", "JPG" for "IDJ"). False when it is missing or
// cannot be decoded; the image then keeps what it held.
bool ReadImageResource(CxImage& image, std::wstring_view name, std::wstring_view type, int format);
void ClearImage(CxImage& image);
bool ImageHasPixels(const CxImage& image);
int ImagePixelWidth(const CxImage& image);
int ImagePixelHeight(const CxImage& image);
// 1, 4 or 8 for palette and grey pictures, 24 for true colour; 0 when empty.
int ImageBitDepth(const CxImage& image);

// Copies rows [top, bottom) into `target`, always at the full width (left
// and right are taken as 0 and the width). Rows are counted from the top
// edge and clipped to the picture; an empty band leaves `target` empty and
// gives false.
bool CutRowBand(const CxImage& image, int left, int top, int right, int bottom, CxImage& target);
// Rescales in place: mode 1 nearest pixel, mode 0 smoothing (area average
// when shrinking a 24-bit picture, else bilinear, which makes a palette
// picture 24-bit). False, the picture unchanged, for an empty picture or a
// size below 1 x 1 or past the size limit.
bool ScaleImage(CxImage& image, int width, int height, int mode);
// Rows [top, bottom) of the picture (clipped to it) rescaled by nearest
// pixel into `target`: what CutRowBand and then ScaleImage mode 1 give,
// read straight from the picture without copying the band. False, the
// target unchanged, for an empty band or a size below 1 x 1.
bool ScaleRowBand(const CxImage& image, int top, int bottom, int width, int height,
                  CxImage& target);
// Turns in place by a multiple of 90 degrees, clockwise as displayed.
bool TurnImage(CxImage& image, double angle);
// Takes over a packed device-independent bitmap (header, colours, rows in
// either order), such as one from the clipboard. Every field is checked
// against `size`; on failure the image keeps what it held.
bool ImageFromPackedDib(CxImage& image, const void* data, size_t size);
// Takes over the pixels of a memory context's bitmap as a 24-bit picture
// (no palette). False for a context without a bitmap; the image then keeps
// what it held.
bool ImageFromBitmap(CxImage& image, platform::DeviceContext& bitmap);
// Draws the picture stretched into (x, y, width, height) without smoothing.
// Pixels of the transparent colour are left out; an alpha plane is not
// blended (every other pixel is drawn opaque).
bool PaintImageKeyed(const CxImage& image, platform::DeviceContext& dc, int x, int y, int width,
                     int height);
// Draws the picture over what is there, blending its alpha plane and
// leaving out its transparent colour. A width or height of -1 takes the
// picture's own; `smooth` smooths a stretched picture.
bool PaintImageBlended(const CxImage& image, platform::DeviceContext& dc, int x, int y,
                       int width = -1, int height = -1, bool smooth = false);
// The picture for a printed page, drawn as PaintImageKeyed draws it (the
// transparent colour left out, alpha not blended), turned as it is shown:
// at most `maxWidth` x `maxHeight` pixels (area averaged when it has more).
// For a page whose document writes pictures itself (`streamed`,
// page_image_stream.h) a JPEG read from a file goes as the file's own
// bytes, a PNG read from a file within that size as its own rows, and other
// pixels compressed once. Not ok() without the memory for it.
platform::PagePicture PagePictureOf(const CxImage& image, int maxWidth, int maxHeight,
                                    bool streamed = false);
