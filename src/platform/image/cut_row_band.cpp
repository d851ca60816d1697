#include <algorithm>
#include <cstring>

#include "platform/image/kit.h"

bool CutRowBand(const CxImage& image, int /*left*/, int top, int /*right*/, int bottom,
                CxImage& target) {
    // The band always spans the full width, whatever left and right say.
    const int first = std::clamp(top, 0, image.Height());
    const int last = std::clamp(bottom, 0, image.Height());
    CxImage band;
    if (!image.HasPixels() || last <= first ||
        !band.CreateLike(image, image.Width(), last - first)) {
        target.Clear();
        return false;
    }
    std::memcpy(band.Row(0), image.Row(first), image.Stride() * static_cast<size_t>(last - first));
    if (image.HasAlpha()) {
        std::memcpy(band.AlphaRow(0), image.AlphaRow(first),
                    static_cast<size_t>(image.Width()) * static_cast<size_t>(last - first));
    }
    target.Swap(band);
    return true;
}
