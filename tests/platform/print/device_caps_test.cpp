/*
 * Checks that PageCaps turns a paper's size and margins, in points, into dot counts at a given
 * resolution, and that DeviceCaps::Get returns the right field for each capability. For example,
 * Letter's 612 pt width at 600 dpi is 612 / 72 * 600 = 5100 dots.
 */
#include <gtest/gtest.h>

#include "platform/print/device_caps.h"
#include "print_test_support.h"

namespace {

using platform::DeviceCap;
using platform::DeviceCaps;

TEST(PageCaps, PaperAndPrintableAreaInPrinterDots) {
    platform::Printer photo = print_test::PpdPrinter("photo.ppd");
    struct Case {
        const char* paper;
        platform::Resolution resolution;
        DeviceCaps want;
    };
    const Case cases[] = {
        {"Letter", {"600dpi", 600, 600}, {600, 600, 5100, 6600, 150, 300, 4800, 6000}},
        {"Letter", {"300x600dpi", 300, 600}, {300, 600, 2550, 6600, 75, 300, 2400, 6000}},
        {"A4", {"600dpi", 600, 600}, {600, 600, 4958, 7017, 100, 200, 4758, 6617}},
        {"CDTrayG", {"1200dpi", 1200, 1200}, {1200, 1200, 9917, 14033, 0, 0, 9917, 14033}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const platform::Paper* paper = photo.FindPaper(c.paper);
        ASSERT_TRUE(paper);
        EXPECT_EQ(platform::PageCaps(*paper, c.resolution), c.want);
    }
}

TEST(PageCaps, GetAnswersEachCapability) {
    // Eight distinct values, so a capability answered from the wrong field shows up.
    DeviceCaps caps{1, 2, 3, 4, 5, 6, 7, 8};
    const std::pair<DeviceCap, int> cases[] = {
        {DeviceCap::LogPixelsX, 1},      {DeviceCap::LogPixelsY, 2},
        {DeviceCap::PhysicalWidth, 3},   {DeviceCap::PhysicalHeight, 4},
        {DeviceCap::PhysicalOffsetX, 5}, {DeviceCap::PhysicalOffsetY, 6},
        {DeviceCap::HorzRes, 7},         {DeviceCap::VertRes, 8},
    };
    for (auto [cap, value] : cases)
        EXPECT_EQ(caps.Get(cap), value);
}

}  // namespace
