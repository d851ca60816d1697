/*
 * Checks the conversion of dialog units to pixels, for single coordinates and for rectangles, at
 * several screen resolutions.
 */
#include "platform/ui/dialog_template.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DialogUnits, ConvertWithTheScreenResolution) {
    struct Case {
        int cx, cy, dpi;
        int px, py;
    };
    // At 96 dpi a horizontal unit is 1.5 px and a vertical one 1.625 px, scaled by dpi/96: 8 units
    // at 144 dpi are 8 × 1.625 × 1.5 = 19.5, rounded to 20.
    const Case cases[] = {
        {541, 319, 96, 812, 518},  // 811.5 and 518.375 round to the nearest pixel
        {526, 130, 96, 789, 211},   {110, 24, 96, 165, 39}, {4, 8, 144, 9, 20},
        {541, 319, 120, 1014, 648}, {0, 0, 96, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.cx, c.dpi), c.px) << c.cx << " at " << c.dpi;
        EXPECT_EQ(DialogUnitsToPixelsY(c.cy, c.dpi), c.py) << c.cy << " at " << c.dpi;
    }
}

TEST(DialogUnits, RectangleKeepsItsSize) {
    // The corner gives 136 × 1.5 = 204 and 82 × 1.625 = 133.25, rounded to 133; the converted
    // width and height (165, 39) are then added to that corner.
    Rect r = DialogUnitsToPixels(136, 82, 110, 24, 96);
    EXPECT_EQ(r, (Rect{204, 133, 204 + 165, 133 + 39}));
}

}  // namespace
}  // namespace platform
