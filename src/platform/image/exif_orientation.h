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

}  // namespace platform
