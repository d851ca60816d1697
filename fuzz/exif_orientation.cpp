// The EXIF orientation reader over any bytes: it must never read outside
// them and always give 1 to 8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int orientation = platform::ExifOrientation({data, size});
    if (orientation < 1 || orientation > 8) {
        std::abort();
    }
    return 0;
}
