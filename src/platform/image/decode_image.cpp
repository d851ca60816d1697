/*
 * Dispatches a decode to the decoder of a format id. The overloads make a fresh memory bound and
 * work allowance for callers that bring none. Only the last overload passes on a JPEG's EXIF
 * orientation or a PNG's stream.
 */
#include "platform/image/decoders.h"

namespace platform {

bool DecodeImage(ImageInput& input, int format, Image& out, DecodeMemory& memory,
                 DecodeWork& work) {
    switch (format) {
        case kImageBmp:
            return DecodeBmp(input, out, memory);
        case kImageGif:
            return DecodeGif(input, out, memory, work);
        case kImageJpeg:
            return DecodeJpeg(input, out, memory, work);
        case kImagePng:
            return DecodePng(input, out, memory, work);
        default:
            return false;
    }
}

bool DecodeImage(ImageInput& input, int format, Image& out, DecodeMemory& memory) {
    // A fresh DecodeWork allows unlimited work until a decoder calls Allow.
    DecodeWork work;
    return DecodeImage(input, format, out, memory, work);
}

// The two extra outputs reach only the JPEG and PNG decoders; other formats go through the plain
// dispatch.
bool DecodeImage(ImageInput& input, int format, Image& out, int* exifOrientation,
                 std::vector<InputChunk>* pngStream) {
    DecodeMemory memory;
    DecodeWork work;
    if (format == kImageJpeg)
        return DecodeJpeg(input, out, memory, work, exifOrientation);
    if (format == kImagePng)
        return DecodePng(input, out, memory, work, pngStream);
    return DecodeImage(input, format, out, memory, work);
}

}  // namespace platform
