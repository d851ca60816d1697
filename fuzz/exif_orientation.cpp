// The EXIF orientation readers over any bytes, as an EXIF block and as a
// JPEG file: they must never read outside them and always give 1 to 8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const int orientation :
         {platform::ExifOrientation({data, size}), platform::JpegOrientation({data, size})}) {
        if (orientation < 1 || orientation > 8) {
            std::abort();
        }
    }
    return 0;
}
