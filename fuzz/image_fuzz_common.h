// Shared body of the image decoder fuzz targets: decode, then run the
// operations that walk every pixel on what came out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/decoders.h"
#include "platform/image/kit.h"

inline void ExerciseImage(CxImage& image) {
    if (!ImageHasPixels(image) ||
        static_cast<int64_t>(ImagePixelWidth(image)) * ImagePixelHeight(image) > (1 << 20)) {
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
    CxImage image;
    if (platform::DecodeImage(input, format, image)) {
        ExerciseImage(image);
    }
    return 0;
}
