/*
 * Checks how the screen DPI sets the layout scale and the font divisor, and that ScaledFontSize
 * divides by that divisor and then cuts the fraction off instead of rounding.
 */
#include "controls/scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayScale, FromTheScreenResolution) {
    struct Case {
        int dpi;
        double layoutScale, fontDivisor;
        int font120;  // 12 points as the controls size them
    };
    // Layout scale is 0.75 at 72 DPI and 1.0 at 96, then 1.16 from 97 to 130 and 1.45 from 131 to
    // 144. Fonts are divided by 1.1 above 96 DPI, so 120 gives 109.
    const Case cases[] = {
        {72, 0.75, 1.0, 120},  {96, 1.0, 1.0, 120},   {97, 1.16, 1.1, 109},
        {130, 1.16, 1.1, 109}, {131, 1.45, 1.1, 109}, {144, 1.45, 1.1, 109},
    };
    for (const Case& c : cases) {
        SetDisplayScale(c.dpi);
        EXPECT_DOUBLE_EQ(LayoutScale, c.layoutScale) << c.dpi;
        EXPECT_DOUBLE_EQ(FontDivisor, c.fontDivisor) << c.dpi;
        EXPECT_EQ(ScaledFontSize(120), c.font120) << c.dpi;
    }
    SetDisplayScale(144);
    EXPECT_EQ(ScaledFontSize(220), 199);  // 220 / 1.1 lies just below 200 in a double
    EXPECT_EQ(ScaledFontSize(100), 90);
    SetDisplayScale(96);
}

}  // namespace
