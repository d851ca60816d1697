#include "platform/image/decoders.h"

namespace platform {

bool DecodeImage(ImageInput& input, int format, Image& out, DecodeMemory& memory) {
    switch (format) {
        case kImageBmp:
            return DecodeBmp(input, out, memory);
        case kImageGif:
            return DecodeGif(input, out, memory);
        case kImageJpeg:
            return DecodeJpeg(input, out, memory);
        case kImagePng:
            return DecodePng(input, out, memory);
        default:
            return false;
    }
}

bool DecodeImage(ImageInput& input, int format, Image& out, int* exifOrientation) {
    DecodeMemory memory;
    if (format == kImageJpeg)
        return DecodeJpeg(input, out, memory, exifOrientation);
    return DecodeImage(input, format, out, memory);
}

}  // namespace platform
