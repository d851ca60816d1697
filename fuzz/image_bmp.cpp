// BMP files and packed bitmaps (the clipboard's form) from the same bytes.
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDecoder(platform::kImageBmp, data, size);
    CxImage image;
    platform::DecodeMemory memory(kFuzzDecodeBytes);
    if (size > 14 && platform::DecodePackedDib({data + 14, size - 14}, image, memory)) {
        ExerciseImage(image);
    }
    return 0;
}
