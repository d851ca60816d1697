/*
 * Converts dialog units to pixels by scaling the base cell at 96 dpi to the screen's dpi, rounding
 * once at the end.
 */
#include "platform/ui/dialog_template.h"

#include <cmath>

namespace platform {
namespace {

// Example at 144 dpi: 100 x-units give 100*6*1.5/4 = 225; 100 y-units give 100*13*1.5/8 = 243.75,
// rounded to 244.
int Scale(int units, double baseAt96, int divisor, int dpi) {
    return static_cast<int>(std::lround(units * baseAt96 * dpi / 96.0 / divisor));
}

}  // namespace

int DialogUnitsToPixelsX(int units, int dpi) {
    return Scale(units, 6, 4, dpi);
}
int DialogUnitsToPixelsY(int units, int dpi) {
    return Scale(units, 13, 8, dpi);
}

// The origin and the size are each rounded on their own, so the right edge can differ by a pixel
// from converting x+cx.
Rect DialogUnitsToPixels(int x, int y, int cx, int cy, int dpi) {
    int left = DialogUnitsToPixelsX(x, dpi);
    int top = DialogUnitsToPixelsY(y, dpi);
    return {left, top, left + DialogUnitsToPixelsX(cx, dpi), top + DialogUnitsToPixelsY(cy, dpi)};
}

}  // namespace platform
