#include <algorithm>
#include <cstring>

#include "platform/image/kit.h"

bool CutRowBand(const CxImage& image, int /*left*/, int top, int /*right*/, int bottom,
                CxImage& target) {
    // The band always spans the full width, whatever left and right say.
    const int first = std::clamp(top, 0, image.ShownHeight());
    const int last = std::clamp(bottom, 0, image.ShownHeight());
    CxImage band;
    if (!image.HasPixels() || last <= first ||
        !band.CreateLike(image, image.ShownWidth(), last - first)) {
        target.Clear();
        return false;
    }
    if (image.Orientation() == platform::EncodedOrientation{}) {
        std::memcpy(band.Row(0), image.Row(first),
                    image.Stride() * static_cast<size_t>(last - first));
        if (image.HasAlpha()) {
            std::memcpy(band.AlphaRow(0), image.AlphaRow(first),
                        static_cast<size_t>(image.Width()) * static_cast<size_t>(last - first));
        }
    } else {
        // Only the band is made upright, pixel by pixel.
        for (int y = 0; y < last - first; ++y) {
            for (int x = 0; x < band.Width(); ++x)
                image.CopyShownPixel(x, first + y, band, x, y);
        }
    }
    target.Swap(band);
    return true;
}
