#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/image/kit.h"

namespace {

// One quarter turn clockwise as displayed: the bottom-left pixel becomes
// the top-left one. Target pixel (x, y) comes from source (y, height-1-x).
// Works in tiles so that both pictures are read and written cache-friendly.
bool TurnQuarter(CxImage& image) {
    const int width = image.Width();
    const int height = image.Height();
    CxImage turned;
    if (!turned.CreateLike(image, height, width)) {
        return false;
    }
    constexpr int kTile = 64;
    const int depth = image.Depth();
    for (int ty = 0; ty < width; ty += kTile) {
        for (int tx = 0; tx < height; tx += kTile) {
            const int yEnd = std::min(ty + kTile, width);
            const int xEnd = std::min(tx + kTile, height);
            for (int y = ty; y < yEnd; ++y) {
                for (int x = tx; x < xEnd; ++x) {
                    const int sx = y;
                    const int sy = height - 1 - x;
                    if (depth == 24) {
                        std::memcpy(turned.Row(y) + 3 * static_cast<size_t>(x),
                                    image.Row(sy) + 3 * static_cast<size_t>(sx), 3);
                    } else if (depth == 8) {
                        turned.Row(y)[x] = image.Row(sy)[sx];
                    } else {
                        turned.SetIndex(x, y, image.IndexAt(sx, sy));
                    }
                    if (image.HasAlpha()) {
                        turned.AlphaRow(y)[x] = image.AlphaRow(sy)[sx];
                    }
                }
            }
        }
    }
    image.Swap(turned);
    return true;
}

}  // namespace

bool TurnImage(CxImage& image, double angle) {
    if (!image.HasPixels() || !std::isfinite(angle)) {
        return false;
    }
    const double quarters = std::round(angle / 90.0);
    if (std::fabs(angle - quarters * 90.0) > 1e-6) {
        return false;
    }
    const int turns = static_cast<int>(std::fmod(std::fmod(quarters, 4.0) + 4.0, 4.0));
    // The file the pixels came from still holds the picture: turned as the
    // pixels are, it prints without new pixels.
    auto encoded = image.Encoded();
    platform::EncodedOrientation lie = image.EncodedLie();
    for (int i = 0; i < turns; ++i) {
        if (!TurnQuarter(image)) {
            return false;
        }
        lie.turns = (lie.turns + 1) % 4;
        image.SetEncoded(encoded, lie);
    }
    return true;
}
