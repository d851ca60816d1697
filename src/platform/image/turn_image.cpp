#include <cmath>

#include "platform/image/kit.h"

bool TurnImage(CxImage& image, double angle) {
    if (!image.HasPixels() || !std::isfinite(angle)) {
        return false;
    }
    const double quarters = std::round(angle / 90.0);
    if (std::fabs(angle - quarters * 90.0) > 1e-6) {
        return false;
    }
    const int turns = static_cast<int>(std::fmod(std::fmod(quarters, 4.0) + 4.0, 4.0));
    // The rows stay: the turn is part of how the picture is shown, printed
    // and scaled, so no second picture of the full size is ever made.
    image.SetOrientation(platform::Composed({false, turns}, image.Orientation()));
    return true;
}
