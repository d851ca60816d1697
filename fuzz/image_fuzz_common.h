// Shared body of the image decoder fuzz targets: decode, then run the
// operations that walk every pixel on what came out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/decoders.h"
#include "platform/image/kit.h"

// A fuzzer goes deep only when each input is cheap, so pictures are held
// to 65536 pixels here (far below the reader's own limit): an input
// declaring a larger one is refused by the memory bound before anything is
// allocated or decoded for it, and every decoder's work bound follows the
// picture. The paths of the decoders do not depend on a picture's size.
inline constexpr uint64_t kFuzzPixels = uint64_t{1} << 16;
// Room for the pixels, an alpha plane and the decoder's own buffers.
inline constexpr uint64_t kFuzzDecodeBytes = kFuzzPixels * 4 + (uint64_t{1} << 20);

// The operations reach all their paths on small pictures; on large ones
// they would only cost time.
inline constexpr uint64_t kExercisedPixels = uint64_t{1} << 12;

inline void ExerciseImage(CxImage& image) {
    if (!ImageHasPixels(image) ||
        static_cast<uint64_t>(ImagePixelWidth(image)) * ImagePixelHeight(image) >
            kExercisedPixels) {
        return;
    }
    CxImage band;
    CutRowBand(image, 0, 1, ImagePixelWidth(image), ImagePixelHeight(image) - 1, band);
    CxImage nearest = image;
    ScaleImage(nearest, 7, 5, 1);
    CxImage smooth = image;
    ScaleImage(smooth, 3, 2, 0);
    TurnImage(image, 90.0);
}

inline int FuzzDecoder(int format, const uint8_t* data, size_t size) {
    platform::ImageInput input(std::span<const uint8_t>(data, size));
    platform::DecodeMemory memory(kFuzzDecodeBytes);
    CxImage image;
    if (platform::DecodeImage(input, format, image, memory)) {
        ExerciseImage(image);
    }
    return 0;
}
