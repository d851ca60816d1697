/*
 * Maps dots per inch to two fixed steps above 96, proportional scaling at or below it.
 */
#include "controls/scale.h"

double LayoutScale = 1.0;
double FontDivisor = 1.0;

void SetDisplayScale(int dotsPerInch) {
    if (dotsPerInch > 130) {
        LayoutScale = 1.45;
        FontDivisor = 1.1;
    } else if (dotsPerInch > 96) {
        LayoutScale = 1.16;
        FontDivisor = 1.1;
    } else {
        LayoutScale = dotsPerInch / 96.0;
        FontDivisor = 1.0;
    }
}

// With FontDivisor 1.1, 120 becomes 109.
int ScaledFontSize(int tenthsOfPoint) {
    return static_cast<int>(tenthsOfPoint / FontDivisor);
}
