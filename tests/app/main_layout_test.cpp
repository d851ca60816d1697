// The main window's layout figures and the clamp of its stored place.
#include "app/main_window/main_layout.h"

#include <gtest/gtest.h>

#include "app/main_window/window_position.h"

namespace {

using platform::Point;
using platform::Rect;

TEST(MainLayout, MetricsAndTilesFollowTheLayoutScale) {
    struct Case {
        double scale;
        MainLayoutMetrics expected;
        int printLeft;
        int paperLeft;
    };
    const Case cases[] = {
        {1.0, {28, 5, 87, 179, 40}, 212, 431},
        {1.45, {40, 7, 126, 259, 58}, 306, 623},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const MainLayoutMetrics m = ComputeMainLayoutMetrics(c.scale);
        EXPECT_EQ(m.M, c.expected.M);
        EXPECT_EQ(m.G, c.expected.G);
        EXPECT_EQ(m.T, c.expected.T);
        EXPECT_EQ(m.B, c.expected.B);
        EXPECT_EQ(m.P, c.expected.P);
        EXPECT_EQ(LeftTilePlacements(m, 78)[4].id, 1012);
        EXPECT_EQ(LeftTilePlacements(m, 78)[4].rect, Rect::from_size(c.printLeft, 78, m.B, m.B));
        EXPECT_EQ(PaperLeft(m), c.paperLeft);
    }
}

TEST(WindowPosition, APlaceOffTheScreenComesBackIntoView) {
    struct Case {
        Point wanted;
        Point expected;
    };
    const Case cases[] = {
        {{100, 50}, {100, 50}},      // fits as it is
        {{5000, 20}, {1120, 20}},    // right of the screen
        {{-300, -32000}, {0, 0}},    // left and above, as a minimised window
        {{1119, 562}, {1119, 562}},  // the last place that still fits
        {{1119, 563}, {1119, 562}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampIntoScreen(c.wanted, {800, 518}, {1920, 1080}), c.expected);
    }
    // A window larger than the screen shows from its top-left corner.
    EXPECT_EQ(ClampIntoScreen({50, 50}, {2000, 518}, {1920, 1080}), (Point{0, 50}));
}

}  // namespace
