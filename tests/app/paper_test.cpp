#include "printing/paper.h"

#include <gtest/gtest.h>

#include "app/options.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"
#include "templates/disc_tray.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kTrayGrey = 0xA9A9A9;
constexpr COLORREF kPlaceholderGrey = 0xEBEBEB;

// At 210 x 297 pixels one pixel is one millimetre.
constexpr int kWidth = 210;
constexpr int kHeight = 297;

CxImage SolidImage(int width, int height, COLORREF color) {
    platform::DeviceContext dc = platform::DeviceContext::CreateMemory(width, height);
    dc.FillSolidRect({0, 0, width, height}, color);
    CxImage image;
    EXPECT_TRUE(ImageFromBitmap(image, dc));
    return image;
}

CoverTemplate Cover(double x, double y, double width, double height) {
    CoverTemplate t;
    t.X = x;
    t.Y = y;
    t.Width = width;
    t.Height = height;
    return t;
}

class Canvas : public ::testing::Test {
  protected:
    void SetUp() override {
        FillDiscTrayTable();
        OptCurrentTray = L"G";
        TemplateList = CTemplateList();
    }
    void TearDown() override {
        TemplateList = CTemplateList();
        OptCurrentTray.clear();
    }
    COLORREF Pixel(int x, int y) { return dc_.Bitmap()->PixelAt(x, y); }
    void Paint() { paper_.DrawItem(dc_, kWidth, kHeight); }

    CPaper paper_;
    platform::DeviceContext dc_ = platform::DeviceContext::CreateMemory(kWidth, kHeight);
};

TEST_F(Canvas, EmptyListOrNoImageLeavesABlankSheet) {
    CxImage red = SolidImage(4, 4, kRed);
    paper_.m_pFrontImage = &red;
    paper_.m_backgroundColor = 0x123456;
    Paint();
    for (auto [x, y] : {std::pair{0, 0}, {105, 148}, {209, 296}}) {
        EXPECT_EQ(Pixel(x, y), 0x123456u);
    }
    TemplateList.m_templates.push_back(Cover(COORD_AUTO, -1, 120, 120));
    paper_.m_pFrontImage = nullptr;
    paper_.m_drawGuides = true;
    Paint();
    EXPECT_EQ(Pixel(105, 74), 0x123456u);
}

// The front cover is centred in the upper half, the second in the lower
// half; the frame lies on the cover's edge.
TEST_F(Canvas, AutomaticCoversInTheirHalves) {
    TemplateList.m_templates.push_back(Cover(COORD_AUTO, -1, 120, 120));
    TemplateList.m_templates.push_back(Cover(COORD_AUTO, -1, 100, 200));
    CxImage red = SolidImage(8, 8, kRed);
    paper_.m_pFrontImage = &red;
    paper_.m_pSecondImage = &red;
    paper_.m_secondTemplate = 0;
    Paint();
    // x = (210 - 120) / 2 = 45, y = (297 - 240) / 4 = 14; second at 14 + 148.
    struct Case {
        int x, y;
        COLORREF color;
    };
    for (const Case& c : {Case{45, 14, kBlack}, Case{165, 134, kBlack}, Case{46, 15, kRed},
                          Case{164, 133, kRed}, Case{44, 15, kWhite}, Case{100, 140, kWhite},
                          Case{45, 162, kBlack}, Case{100, 200, kRed}, Case{165, 282, kBlack}}) {
        EXPECT_EQ(Pixel(c.x, c.y), c.color) << c.x << "," << c.y;
    }
    // Template 99999 (as constructed) falls back to template 0; too tall for
    // a half, it is centred on the whole sheet: y = (297 - 200) / 2 = 48.
    paper_.m_pSecondImage = nullptr;
    paper_.m_frontTemplate = 1;
    Paint();
    EXPECT_EQ(Pixel(55, 48), kBlack);
    EXPECT_EQ(Pixel(100, 100), kRed);
    EXPECT_EQ(Pixel(100, 47), kWhite);
}

TEST_F(Canvas, CoversAlignedToTheRightAndBottomEdges) {
    TemplateList.m_templates.push_back(Cover(-10, -10, 120, 120));
    CxImage red = SolidImage(8, 8, kRed);
    paper_.m_pFrontImage = &red;
    paper_.m_frontTemplate = 0;
    Paint();
    // Right edge 10 mm from the sheet's: x = 80; bottom edge: y = 167.
    EXPECT_EQ(Pixel(80, 167), kBlack);
    EXPECT_EQ(Pixel(200, 287), kBlack);
    EXPECT_EQ(Pixel(199, 286), kRed);
    EXPECT_EQ(Pixel(201, 286), kWhite);
}

TEST_F(Canvas, DiscTrayAreaOfTrayG) {
    CoverTemplate disc = Cover(6.5, 91, 120, 120);
    disc.Label = 1;
    disc.HoleSize = 40;
    TemplateList.m_templates.push_back(disc);
    paper_.m_trayMode = true;
    paper_.m_outline = true;
    paper_.m_frontTemplate = 0;
    Paint();
    // Tray 131 x 254.3 mm: its area from (39, 21) to (171, 276).
    EXPECT_EQ(Pixel(0, 0), kBlack);
    EXPECT_EQ(Pixel(20, 10), kTrayGrey);
    EXPECT_EQ(Pixel(39, 100), kBlack);
    EXPECT_EQ(Pixel(40, 30), kWhite);
    EXPECT_EQ(Pixel(38, 30), kTrayGrey);
    // The disc placeholder at the template's place plus the tray's corner:
    // (6 + 39, 91 + 21), 120 across, a white hole of 40 in the middle.
    EXPECT_EQ(Pixel(45 + 60, 112 + 20), kPlaceholderGrey);
    EXPECT_EQ(Pixel(45 + 60, 112 + 60), kWhite);

    // A tray letter of no family draws the plain sheet.
    OptCurrentTray = L"Z";
    Paint();
    EXPECT_EQ(Pixel(20, 10), kWhite);
    EXPECT_EQ(Pixel(0, 0), kWhite);
}

}  // namespace
