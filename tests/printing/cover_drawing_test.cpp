#include <gtest/gtest.h>

#include "print_fixture.h"

namespace print_test {
namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

class CoverDrawingTest : public PrintingTest {
  protected:
    // A page of 254 dpi (0.1 mm per unit) with a 1 mm unprintable margin;
    // the memory context is the printable area, as on a printer page.
    void Page(int width, int height) {
        caps = {254, 254, width, height, 10, 10, width - 20, height - 20};
        memory = platform::DeviceContext::CreateMemory(caps.printableWidth, caps.printableHeight);
        memory.FillSolidRect({0, 0, caps.printableWidth, caps.printableHeight}, kWhite);
    }
    // Lays out and draws the sheet with `t` as the main template.
    void Draw(const CoverTemplate& t, bool preview = false) {
        TemplateList.m_templates = {t};
        PrintTarget page{memory, caps};
        CPrintInfo info;
        info.m_bPreview = preview;
        printer.BeginPrinting(page, &info);
        EXPECT_TRUE(printer.PrintPage(page, &info));
    }
    COLORREF At(int x, int y) { return memory.Bitmap()->PixelAt(x, y); }

    platform::DeviceCaps caps;
    platform::DeviceContext memory = platform::DeviceContext::CreateMemory(1, 1);
};

TEST_F(CoverDrawingTest, DrawsFrameBorderAndGuidesInDeviceUnits) {
    Page(400, 400);
    CoverImage = MakePicture(10, 10, [](int) { return kRed; });
    CoverTemplate t = MakeTemplate(2, 2, 20, 20);  // drawn at (10, 10), 200 x 200
    t.Lines = {{COORD_TOP, 0, 0, 0, 1}, {COORD_RIGHT, 0, 0, 0, 0}, {2, 15, 8, 15, 1}};
    t.Rects = {{5, 5, 5, 5, 1}};
    OptDrawCutAndFoldLines = 1;
    OptDrawborder = 1;
    Draw(t);

    struct Probe {
        const char* what;
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {
        {"frame, left", 9, 100, kBlack},
        {"frame, right", 210, 100, kBlack},
        {"border, left", 10, 100, kBlack},
        {"border, right", 210, 150, kBlack},
        {"outside the frame", 8, 100, kWhite},
        {"cover", 100, 150, kRed},
        {"top edge guide at the page's left", 0, 10, kBlack},
        {"top edge guide at the page's right", 379, 10, kBlack},
        {"rect guide corner", 60, 60, kBlack},
        {"rect guide far corner", 110, 110, kBlack},
        {"inside the rect guide", 85, 85, kRed},
        {"line guide start", 30, 160, kBlack},
        {"line guide leaves out its end", 90, 160, kRed},
        {"right edge guide below the cover", 210, 300, kBlack},
        {"page below the cover", 100, 300, kWhite},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(p.x, p.y), p.expected) << p.what;
    // The dotted right-edge guide leaves gaps.
    int gaps = 0;
    for (int y = 230; y < 370; ++y)
        gaps += At(210, y) == kWhite;
    EXPECT_GT(gaps, 20);
    EXPECT_EQ(printer.m_coversDrawn, 1);
}

TEST_F(CoverDrawingTest, NarrowsTheSpineBand) {
    Page(200, 1300);
    // 120 rows: the original 14 mm spine is rows 53..66 of the picture.
    CoverImage = MakePicture(4, 120, [](int y) { return y < 53 ? kRed : y < 67 ? kGreen : kBlue; });
    CoverTemplate t = MakeTemplate(1, 1, 10, 120);  // drawn at (0, 0), 100 x 1200
    t.SpineTransformation = 1;
    t.OriginalSpine = 14;
    t.TargetSpine = 7;
    Draw(t);
    // 56.5 mm above and below, 7 mm of spine between with 2-pixel overlaps.
    EXPECT_EQ(At(50, 562), kRed);
    EXPECT_EQ(At(50, 563), kGreen);
    EXPECT_EQ(At(50, 634), kGreen);
    EXPECT_EQ(At(50, 635), kBlue);
    EXPECT_EQ(At(50, 1199), kBlue);
}

TEST_F(CoverDrawingTest, OddSpinesNeverBreakTheDrawing) {
    Page(200, 300);
    CoverImage = MakePicture(4, 40, [](int) { return kGreen; });
    struct Case {
        double height, original, target;
    };
    for (Case c : {Case{0, 14, 7}, Case{20, 30, 40}, Case{20, -5, 7}}) {
        CoverTemplate t = MakeTemplate(1, 1, 10, c.height);
        t.SpineTransformation = 1;
        t.OriginalSpine = c.original;
        t.TargetSpine = c.target;
        Draw(t);
    }
    EXPECT_EQ(At(50, 100), kGreen);  // the last one: a cover of 20 mm
}

TEST_F(CoverDrawingTest, CutsADiscLabelWithItsHole) {
    Page(300, 300);
    CoverImage = MakePicture(100, 100, [](int) { return kRed; });
    CoverTemplate t = MakeTemplate(2, 2, 10, 10);  // drawn at (10, 10), 100 x 100
    t.Label = 1;
    t.HoleSize = 4;
    OptDrawborder = 1;
    Draw(t);
    EXPECT_EQ(At(60, 60), kWhite);  // the hole
    EXPECT_EQ(At(30, 60), kRed);    // the ring
    EXPECT_EQ(At(60, 85), kRed);
    EXPECT_EQ(At(12, 12), kWhite);  // outside the disc
    EXPECT_EQ(At(9, 60), kWhite);   // no frame, no border
    EXPECT_EQ(At(60, 9), kWhite);
    EXPECT_EQ(printer.m_coversDrawn, 1);
}

TEST_F(CoverDrawingTest, DiscLabelOfNoSizeDrawsNothingHarmful) {
    Page(300, 300);
    CoverImage = MakePicture(10, 10, [](int) { return kRed; });
    CoverTemplate t = MakeTemplate(2, 2, 0, 0);
    t.Label = 1;
    t.HoleSize = 4;
    Draw(t);
    EXPECT_EQ(At(10, 10), kWhite);
}

TEST_F(CoverDrawingTest, PreviewOutlinesThePrintableAreaAndCountsNothing) {
    Page(400, 600);
    CoverImage = MakePicture(10, 10, [](int) { return kBlue; });
    Draw(MakeTemplate(5, 5, 10, 10), true);
    EXPECT_EQ(At(0, 400), kRed);    // printable area's left edge
    EXPECT_EQ(At(200, 0), kRed);    // and top
    EXPECT_EQ(At(200, 290), kRed);  // the middle of the page: 300 - 10
    EXPECT_EQ(At(200, 200), kWhite);
    EXPECT_EQ(printer.m_coversDrawn, 0);
}

TEST_F(CoverDrawingTest, PreviewOutlinesTheDiscOfATrayTemplate) {
    Page(400, 400);
    CoverImage = MakePicture(200, 200, [](int) { return kBlue; });
    CoverTemplate t = MakeTemplate(2, 2, 20, 20);  // at (10, 10), 200 x 200
    t.Tray = 1;
    t.Label = 1;
    t.HoleSize = 4;  // 40 units
    Draw(t, true);
    auto redNear = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            if (At(x + dx, y) == kRed)
                return true;
        return false;
    };
    EXPECT_TRUE(redNear(11, 110));    // the disc's left edge
    EXPECT_TRUE(redNear(91, 110));    // the hole's left edge
    EXPECT_FALSE(redNear(1, 200));    // no printable-area outline
    EXPECT_EQ(At(110, 110), kWhite);  // inside the hole
    EXPECT_EQ(printer.m_coversDrawn, 0);
}

TEST_F(CoverDrawingTest, SecondCoverNeedsBothPictures) {
    Page(400, 600);
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 10, 10)};
    PrintTarget page{memory, caps};
    CPrintInfo info;
    SecondImage = MakePicture(4, 4, [](int) { return kGreen; });
    printer.BeginPrinting(page, &info);
    EXPECT_TRUE(printer.PrintPage(page, &info));
    EXPECT_EQ(printer.m_coversDrawn, 0);
    EXPECT_EQ(At(190, 440), kWhite);

    // A job lays out the sheet with the pictures it prints.
    CoverImage = MakePicture(4, 4, [](int) { return kBlue; });
    printer.BeginPrinting(page, &info);
    EXPECT_TRUE(printer.PrintPage(page, &info));
    EXPECT_EQ(printer.m_coversDrawn, 2);
    EXPECT_EQ(At(190, 140), kBlue);   // upper half
    EXPECT_EQ(At(190, 440), kGreen);  // lower half
}

}  // namespace
}  // namespace print_test
