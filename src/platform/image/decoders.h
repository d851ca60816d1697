// The decoders behind the kit. Each fills `out`, which the caller passes in
// empty, and on failure leaves it empty again.
#pragma once

#include <cstdint>
#include <span>

#include "platform/image/image.h"
#include "platform/image/image_input.h"

namespace platform {

// Format ids, the same numbers as the image type codes of the program.
enum ImageFormat { kImageBmp = 1, kImageGif = 2, kImageJpeg = 3, kImagePng = 4 };

bool DecodeBmp(ImageInput& input, Image& out);
bool DecodeGif(ImageInput& input, Image& out);
bool DecodeJpeg(ImageInput& input, Image& out);
bool DecodePng(ImageInput& input, Image& out);
// A packed device-independent bitmap: header, colours, rows; no file header.
bool DecodePackedDib(std::span<const uint8_t> block, Image& out);

// Runs the decoder of `format` alone; false for any other format id.
bool DecodeImage(ImageInput& input, int format, Image& out);

}  // namespace platform
