// The orientation tag of a JPEG's EXIF block: how the stored rows must be
// turned or mirrored to stand as the camera saw them.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// 1 (as stored) to 8, from the APP1 segment's bytes after its length
// ("Exif", two zero bytes, then a TIFF header and its first directory).
// 1 when the segment is no EXIF block, holds no orientation or is damaged:
// nothing outside `segment` is read.
int ExifOrientation(std::span<const uint8_t> segment);

// The orientation of a whole JPEG file, as the reader applies it: that of
// the first EXIF block before the image data that gives one other than 1.
// For code that hands a JPEG's own bytes on (a PDF, say) and must turn it
// as the decoded picture is turned.
int JpegOrientation(std::span<const uint8_t> file);

}  // namespace platform
