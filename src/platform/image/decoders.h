// The decoders behind the kit. Each fills `out`, which the caller passes in
// empty, and on failure leaves it empty again. Everything a decoder
// allocates, the pixels included, is counted in `memory` and refused past
// its bound; the work of those whose work can run away from the file's
// size (GIF, JPEG, PNG) is counted in `work`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "platform/image/decode_memory.h"
#include "platform/image/image.h"
#include "platform/image/image_input.h"

namespace platform {

// Format ids, the same numbers as the image type codes of the program.
enum ImageFormat { kImageBmp = 1, kImageGif = 2, kImageJpeg = 3, kImagePng = 4 };

bool DecodeBmp(ImageInput& input, Image& out, DecodeMemory& memory);
bool DecodeGif(ImageInput& input, Image& out, DecodeMemory& memory, DecodeWork& work);
// With `exifOrientation` the rows stay as coded and the EXIF orientation
// (1 to 8) is put there instead of applied.
bool DecodeJpeg(ImageInput& input, Image& out, DecodeMemory& memory, DecodeWork& work,
                int* exifOrientation = nullptr);
// With `wholeStream`, the image data's chunks go there when the zlib stream
// they hold was read whole, its Adler-32 checked and nothing after its end:
// the picture's rows as a page may take them. Else it is left empty.
bool DecodePng(ImageInput& input, Image& out, DecodeMemory& memory, DecodeWork& work,
               std::vector<InputChunk>* wholeStream = nullptr);
// A packed device-independent bitmap: header, colours, rows; no file header.
bool DecodePackedDib(std::span<const uint8_t> block, Image& out, DecodeMemory& memory);
bool DecodePackedDib(std::span<const uint8_t> block, Image& out);

// Runs the decoder of `format` alone; false for any other format id.
bool DecodeImage(ImageInput& input, int format, Image& out, DecodeMemory& memory, DecodeWork& work);
bool DecodeImage(ImageInput& input, int format, Image& out, DecodeMemory& memory);
// The same within the usual bound; a JPEG's EXIF orientation as DecodeJpeg
// treats it, a PNG's image data as DecodePng does.
bool DecodeImage(ImageInput& input, int format, Image& out, int* exifOrientation = nullptr,
                 std::vector<InputChunk>* pngStream = nullptr);

}  // namespace platform
