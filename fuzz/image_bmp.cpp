// BMP files and packed bitmaps (the clipboard's form) from the same bytes.
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDecoder(platform::kImageBmp, data, size);
    CxImage image;
    if (size > 14 && ImageFromPackedDib(image, data + 14, size - 14)) {
        ExerciseImage(image);
    }
    return 0;
}
