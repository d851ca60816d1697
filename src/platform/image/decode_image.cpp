#include "platform/image/decoders.h"

namespace platform {

bool DecodeImage(ImageInput& input, int format, Image& out) {
    switch (format) {
        case kImageBmp:
            return DecodeBmp(input, out);
        case kImageGif:
            return DecodeGif(input, out);
        case kImageJpeg:
            return DecodeJpeg(input, out);
        case kImagePng:
            return DecodePng(input, out);
        default:
            return false;
    }
}

}  // namespace platform
