/*
 * Checks where the printer's cover layout puts each cover on a page, in whole device units and in
 * exact fractional units. Each test fills the global template list, sets calibration and the
 * printable-area option, then calls CalcCoverRect or BeginPrinting on the fixture's printer and
 * compares the layouts and page geometry it stores. Most cases use the fake A4 device at 254 dpi,
 * where one millimetre is ten units: page 2100 x 2970, print offset 40, half page 1485. Warnings
 * are counted through the fixture's hooks, so tests that expect them reset that count and the
 * printer's warned flag first.
 */
#include <gtest/gtest.h>

#include "../platform/print/print_test_support.h"
#include "print_fixture.h"

namespace print_test {
namespace {

class PageLayoutTest : public PrintingTest {
  protected:
    // Lays out template 0 of a one-template list. Every field starts at -1, so a field the layout
    // never writes shows up in the result.
    CoverLayout Layout(const CoverTemplate& t, bool isSecond = false,
                       platform::DeviceCaps caps = FakeA4At254()) {
        TemplateList.m_templates = {t};
        CoverLayout layout{-1, -1, -1, -1, -1};
        printer.CalcCoverRect(PrintTarget{memory, caps}, 0, layout, isSecond);
        return layout;
    }

    // Only gives the print target a drawing context; the layouts checked here follow from the
    // device caps.
    platform::DeviceContext memory = platform::DeviceContext::CreateMemory(1, 1);
};

TEST_F(PageLayoutTest, TheLargestLengthsATemplateCanHoldStayDeviceUnits) {
    // Files and the template editor keep lengths within 1e6 mm.
    const double limit = kTemplateNumberLimit;
    // At 10 units per millimetre the 1e6 mm limit gives 10000000 units, which still fits in an
    // int; a negative size gives a width of 0, whatever the position or hole size.
    for (double x : {COORD_AUTO, limit, -limit}) {
        for (double size : {limit, -limit}) {
            CoverTemplate t = MakeTemplate(x, -limit, size, size);
            t.HoleSize = limit;
            CoverLayout layout = Layout(t);
            EXPECT_EQ(layout.width, size > 0 ? 10000000 : 0) << x << " " << size;
        }
    }
}

TEST_F(PageLayoutTest, PlacesCoversOnTheFakePrinter) {
    struct Case {
        const char* what;
        CoverTemplate t;
        bool isSecond;
        double calibrateX, calibrateY;
        CoverLayout expected;
    };
    // Worked values on A4 at 254 dpi: auto centres 1200 units across the width, (2100 - 1200) / 2
    // = 450, and in the half page, (1485 - 1200) / 2 = 142; the lower half adds 1485, giving 1627.
    // A 1500-unit height exceeds 1485, so it is centred on the whole page, (2970 - 1500) / 2 =
    // 735, even as the second cover. A -10 mm position aligns to the right or bottom edge: 2100 -
    // 100 - 1200 = 800. Calibration is in millimetres too: 3, -2 moves 200, 300 to 230, 280.
    const Case cases[] = {
        {"auto, upper half",
         MakeTemplate(COORD_AUTO, 0, 120, 120),
         false,
         0,
         0,
         {450, 142, 1200, 1200, 0}},
        {"auto, lower half",
         MakeTemplate(COORD_AUTO, 0, 120, 120),
         true,
         0,
         0,
         {450, 1627, 1200, 1200, 0}},
        {"auto, too high for a half: whole page",
         MakeTemplate(COORD_AUTO, 0, 120, 150),
         false,
         0,
         0,
         {450, 735, 1200, 1500, 0}},
        {"auto, whole page for the second cover too",
         MakeTemplate(COORD_AUTO, 0, 120, 150),
         true,
         0,
         0,
         {450, 735, 1200, 1500, 0}},
        {"auto ignores the calibration",
         MakeTemplate(COORD_AUTO, 0, 120, 120),
         false,
         3,
         -2,
         {450, 142, 1200, 1200, 0}},
        {"right-aligned", MakeTemplate(-10, 20, 120, 120), false, 0, 0, {800, 200, 1200, 1200, 0}},
        {"bottom-aligned",
         MakeTemplate(20, -10, 120, 120),
         false,
         0,
         0,
         {200, 1670, 1200, 1200, 0}},
        {"calibration moves an explicit cover",
         MakeTemplate(20, 30, 120, 120),
         false,
         3,
         -2,
         {230, 280, 1200, 1200, 0}},
        {"calibration does not flip the alignment",
         MakeTemplate(1, 1, 120, 120),
         false,
         -2,
         -2,
         {-10, -10, 1200, 1200, 0}},
        {"calibration on a right-aligned cover",
         MakeTemplate(-10, 20, 120, 120),
         false,
         3,
         0,
         {830, 200, 1200, 1200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoverTemplate t = c.t;
        // A zero hole keeps the fifth field of each expected layout at 0.
        t.HoleSize = 0;
        TemplateList.m_calibrateX = c.calibrateX;
        TemplateList.m_calibrateY = c.calibrateY;
        TemplateList.m_templates = {t};
        CoverLayout layout;
        printer.CalcCoverRect(PrintTarget{memory, FakeA4At254()}, 0, layout, c.isSecond);
        EXPECT_EQ(layout, c.expected);
    }
    EXPECT_EQ(hooks.warnings, 0);
    // The page geometry stays stored on the printer: the printable size is the page less the
    // 40-unit offset on each side, 2100 - 80 = 2020, and the half page is 2970 / 2.
    EXPECT_EQ(printer.m_printOffset, (platform::Point{40, 40}));
    EXPECT_EQ(printer.m_pageSize, (platform::Size{2100, 2970}));
    EXPECT_EQ(printer.m_printableSize, (platform::Size{2020, 2890}));
    EXPECT_EQ(printer.m_halfPageHeight, 1485);
}

TEST_F(PageLayoutTest, HoleSizeFollowsTheHorizontalResolution) {
    CoverTemplate t = MakeTemplate(COORD_AUTO, 0, 118, 118);
    t.HoleSize = 41;
    // 41 mm at 10 units per millimetre is 410 units.
    EXPECT_EQ(Layout(t).holeSize, 410);
}

TEST_F(PageLayoutTest, KeepsCoversInsideThePrintableArea) {
    struct Case {
        const char* what;
        CoverTemplate t;
        int x, y;
        bool warned;
    };
    // The printable area spans 40 to 2060 across and 40 to 2930 down. A 2050-unit cover is centred
    // on its 2020 width: 40 - 15 = 25. A right-aligned 1 mm cover would end at 2090, so it moves
    // back to 2060 - 1000 = 1060. A cover touching the edge exactly (4 mm = 40 units) is left
    // alone and does not warn.
    const Case cases[] = {
        {"wider than the printable area: centred on it", MakeTemplate(0, 10, 205, 100), 25, 100,
         true},
        {"left of it", MakeTemplate(1, 10, 100, 100), 40, 100, true},
        {"right of it", MakeTemplate(-1, 10, 100, 100), 1060, 100, true},
        {"below it", MakeTemplate(10, -1, 100, 100), 100, 1930, true},
        {"touching the left edge", MakeTemplate(4, 4, 100, 100), 40, 40, false},
        {"touching the right edge", MakeTemplate(-4, 10, 100, 100), 1060, 100, false},
    };
    OptCheckForPrintableArea = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.warnings = 0;
        // The warned flag blocks a second warning, so each case clears it.
        printer.m_printAreaWarned = false;
        CoverLayout layout = Layout(c.t);
        EXPECT_EQ(layout.x, c.x);
        EXPECT_EQ(layout.y, c.y);
        EXPECT_EQ(hooks.warnings, c.warned ? 1 : 0);
        EXPECT_EQ(printer.m_printAreaWarned, c.warned);
    }
}

// The exact place keeps what the whole units cut off: at 254 dpi a tenth of
// a millimetre is one unit, so hundredths show as fractions.
TEST_F(PageLayoutTest, TheExactPlaceKeepsFractionsOfAUnit) {
    struct Case {
        const char* what;
        CoverTemplate t;
        bool check;
        platform::RectF exact;
    } cases[] = {
        {"explicit",
         MakeTemplate(20.34, 30.77, 120.15, 118.62),
         false,
         {203.4, 307.7, 203.4 + 1201.5, 307.7 + 1186.2}},
        {"right and bottom aligned",
         MakeTemplate(-10, -10, 120.15, 118.62),
         false,
         {2100 - 100 - 1201.5, 2970 - 100 - 1186.2, 2100 - 100, 2970 - 100}},
        {"centred",
         MakeTemplate(COORD_AUTO, 0, 120.15, 118.62),
         false,
         {(2100 - 1201.5) / 2, (1485 - 1186.2) / 2, (2100 + 1201.5) / 2, (1485 + 1186.2) / 2}},
        // Pulled inside the printable area, which begins 40 units in.
        {"corrected",
         MakeTemplate(1.05, 2.05, 100.05, 100.05),
         true,
         {40, 40, 40 + 1000.5, 40 + 1000.5}},
        {"wider than the printable area",
         MakeTemplate(0, 10, 205.05, 100),
         true,
         {40 - (2050.5 - 2020) / 2, 100, 40 - (2050.5 - 2020) / 2 + 2050.5, 1100}},
    };
    for (const Case& c : cases) {
        // Only the two cases that expect a correction turn the check on, so the other three keep
        // their unrounded places.
        OptCheckForPrintableArea = c.check ? 1 : 0;
        CoverTemplate t = c.t;
        t.HoleSize = 41.05;
        CoverLayout layout = Layout(t);
        const platform::RectF& e = layout.exact;
        EXPECT_NEAR(e.left, c.exact.left, 1e-6) << c.what;
        EXPECT_NEAR(e.top, c.exact.top, 1e-6) << c.what;
        EXPECT_NEAR(e.right, c.exact.right, 1e-6) << c.what;
        EXPECT_NEAR(e.bottom, c.exact.bottom, 1e-6) << c.what;
        EXPECT_NEAR(layout.exactHoleSize, 410.5, 1e-6) << c.what;
        // The whole units lie within a unit of it.
        EXPECT_NEAR(layout.x, e.left, 1.0) << c.what;
        EXPECT_NEAR(layout.y, e.top, 1.0) << c.what;
        EXPECT_NEAR(layout.width, e.width(), 1.0) << c.what;
    }
}

TEST_F(PageLayoutTest, LeavesCoversAloneWithTheCheckOff) {
    // With the check off, a cover wider than the printable area and outside its margin stays at 0,
    // 0 and raises no warning.
    CoverLayout layout = Layout(MakeTemplate(0, 0, 205, 100));
    EXPECT_EQ(layout.x, 0);
    EXPECT_EQ(layout.y, 0);
    EXPECT_EQ(hooks.warnings, 0);
}

TEST_F(PageLayoutTest, WarnsOncePerJob) {
    OptCheckForPrintableArea = 1;
    // Both covers lie outside the printable area: the first at x 0, the second at y 2970 - 5 -
    // 1000 = 1965, pulled up to 1930. One call still gives one warning.
    TemplateList.m_templates = {MakeTemplate(0, 0, 100, 100), MakeTemplate(0, -0.5, 100, 100)};
    window.m_selectedTemplate = 0;
    SecondTemplateIndex = 1;
    CoverImage = SolidPicture(10, 10, 0x000000);
    SecondImage = SolidPicture(10, 10, 0x000000);
    CPrintInfo info;
    PrintTarget page{memory, FakeA4At254()};
    printer.BeginPrinting(page, &info);
    EXPECT_EQ(hooks.warnings, 1);
    EXPECT_EQ(printer.m_frontLayout.x, 40);
    EXPECT_EQ(printer.m_secondLayout.y, 1930);
    // A new job warns again.
    printer.BeginPrinting(page, &info);
    // BeginPrinting clears the warned flag, so each job can warn once.
    EXPECT_EQ(hooks.warnings, 2);
}

// Only the covers the sheet carries are checked: the second image's
// template lies outside the page here.
TEST_F(PageLayoutTest, ASecondCoverThatIsNotPrintedDoesNotWarn) {
    OptCheckForPrintableArea = 1;
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120),
                                MakeTemplate(0, 0, 300, 100)};
    window.m_selectedTemplate = 0;
    SecondTemplateIndex = 1;
    struct Case {
        bool cover, second;
        int warnings;
    } cases[] = {{true, false, 0}, {false, true, 0}, {false, false, 0}, {true, true, 1}};
    CPrintInfo info;
    PrintTarget page{memory, FakeA4At254()};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cover << c.second);
        hooks.warnings = 0;
        ClearImage(CoverImage);
        ClearImage(SecondImage);
        if (c.cover)
            CoverImage = SolidPicture(10, 10, 0x000000);
        if (c.second)
            SecondImage = SolidPicture(10, 10, 0x000000);
        printer.BeginPrinting(page, &info);
        EXPECT_EQ(hooks.warnings, c.warnings);
        EXPECT_EQ(printer.m_frontLayout.width, 1200);
        EXPECT_EQ(printer.m_secondLayout.width, c.warnings ? 3000 : 0);
    }
}

TEST_F(PageLayoutTest, IndexOutsideTheListLaysOutNothing) {
    CoverLayout layout{1, 2, 3, 4, 5};
    PrintTarget page{memory, FakeA4At254()};
    // Both an empty list and an index outside the list reset the layout to its default value. The
    // page geometry is still stored, as the last check shows.
    printer.CalcCoverRect(page, 0, layout, false);  // empty list
    EXPECT_EQ(layout, CoverLayout{});
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
    for (int index : {-1, 1, 400}) {
        layout = {1, 2, 3, 4, 5};
        printer.CalcCoverRect(page, index, layout, false);
        EXPECT_EQ(layout, CoverLayout{}) << index;
    }
    EXPECT_EQ(printer.m_pageSize, (platform::Size{2100, 2970}));
}

TEST_F(PageLayoutTest, LaysOutTheTestPrinterLetterPageAt600Dpi) {
    platform::Printer photo = PpdPrinter("photo.ppd");
    const platform::Paper* letter = photo.FindPaper("Letter");
    ASSERT_NE(letter, nullptr);
    // Letter at 600 dpi is 5100 x 6600 units. This printer's offset of 150, 300 leaves a printable
    // area of 5100 - 300 by 6600 - 600.
    platform::DeviceCaps caps = platform::PageCaps(*letter, {"600dpi", 600, 600});
    CoverLayout front = Layout(MakeTemplate(COORD_AUTO, 0, 120, 120), false, caps);
    EXPECT_EQ(printer.m_printOffset, (platform::Point{150, 300}));
    EXPECT_EQ(printer.m_pageSize, (platform::Size{5100, 6600}));
    EXPECT_EQ(printer.m_printableSize, (platform::Size{4800, 6000}));
    // 120 mm at 600 dpi is 2834.6 units, cut to 2834. x = (5100 - 2834) / 2 = 1133 and y = (3300 -
    // 2834) / 2 = 233. The second cover sits one half page, 3300 units, lower.
    EXPECT_EQ(front, (CoverLayout{1133, 233, 2834, 2834, 0}));
    CoverLayout second = Layout(MakeTemplate(COORD_AUTO, 0, 120, 120), true, caps);
    EXPECT_EQ(second.y, 233 + 3300);
}

}  // namespace
}  // namespace print_test
