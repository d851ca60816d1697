#include "printing/paper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../printing/print_fixture.h"

#include "config/options.h"
#include "platform/ui/offscreen_host.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"
#include "templates/disc_tray.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kTrayGrey = 0xA9A9A9;
constexpr COLORREF kPlaceholderGrey = 0xEBEBEB;

// At 210 x 297 pixels one pixel is one millimetre.
constexpr int kWidth = 210;
constexpr int kHeight = 297;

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
    CxImage red = print_test::SolidPicture(4, 4, kRed);
    paper_.m_pFrontImage = &red;
    paper_.m_backgroundColor = 0x123456;
    Paint();
    for (auto [x, y] : {std::pair{0, 0}, {105, 148}, {209, 296}}) {
        EXPECT_EQ(Pixel(x, y), 0x123456u);
    }
    TemplateList.m_templates.push_back(print_test::MakeTemplate(COORD_AUTO, -1, 120, 120));
    paper_.m_pFrontImage = nullptr;
    paper_.m_drawGuides = true;
    Paint();
    EXPECT_EQ(Pixel(105, 74), 0x123456u);
}

// A picture that did not load: the cover's frame and guides, no picture.
TEST_F(Canvas, APictureThatDidNotLoadShowsTheFrameAndGuides) {
    CoverTemplate t = print_test::MakeTemplate(COORD_AUTO, -1, 120, 120);
    t.Lines = {{COORD_TOP, 0, 0, 0, 1}, {40, 0, 40, 120, 1}};
    TemplateList.m_templates.push_back(t);
    CxImage empty;
    paper_.m_pFrontImage = &empty;
    paper_.m_frontTemplate = 0;
    paper_.m_drawGuides = true;
    Paint();
    // The cover from (45, 14) to (165, 134); the top guide across the sheet
    // at y = 14, the inner one at x = 45 + 40.
    struct Case {
        int x, y;
        COLORREF color;
    };
    for (const Case& c :
         {Case{45, 60, kBlack}, Case{165, 60, kBlack}, Case{100, 134, kBlack},  // the frame
          Case{5, 14, kBlack}, Case{205, 14, kBlack},                           // the edge guide
          Case{85, 100, kBlack},                                                // the inner guide
          Case{60, 60, kWhite}, Case{150, 120, kWhite}, Case{100, 200, kWhite}}) {
        EXPECT_EQ(Pixel(c.x, c.y), c.color) << c.x << "," << c.y;
    }
}

// The front cover is centred in the upper half, the second in the lower
// half; the frame lies on the cover's edge.
TEST_F(Canvas, AutomaticCoversInTheirHalves) {
    TemplateList.m_templates.push_back(print_test::MakeTemplate(COORD_AUTO, -1, 120, 120));
    TemplateList.m_templates.push_back(print_test::MakeTemplate(COORD_AUTO, -1, 100, 200));
    CxImage red = print_test::SolidPicture(8, 8, kRed);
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
    TemplateList.m_templates.push_back(print_test::MakeTemplate(-10, -10, 120, 120));
    CxImage red = print_test::SolidPicture(8, 8, kRed);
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
    CoverTemplate disc = print_test::MakeTemplate(6.5, 91, 120, 120);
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

// What the canvas draws in its own colours and sizes: dotted guides grey,
// solid ones black, the disc's hole as wide as the template says.
TEST_F(Canvas, GuideColoursAndTheHoleOfADiscLabel) {
    CoverTemplate disc = print_test::MakeTemplate(COORD_AUTO, -1, 100, 100);
    disc.Label = 1;
    disc.HoleSize = 40;
    disc.Lines = {{COORD_TOP, 0, 0, 0, 0}, {COORD_BOTTOM, 0, 0, 0, 1}};
    TemplateList.m_templates.push_back(disc);
    CxImage red = print_test::SolidPicture(8, 8, kRed);
    paper_.m_pFrontImage = &red;
    paper_.m_frontTemplate = 0;
    paper_.m_drawGuides = true;
    Paint();
    // The label at x = (210 - 100) / 2 = 55, y = (297 - 200) / 4 = 24; its
    // hole of 40 from (85, 54) to (125, 94).
    int grey = 0;
    for (int x = 0; x < 50; ++x) {
        const COLORREF c = Pixel(x, 24);
        EXPECT_TRUE(c == 0x808080u || c == kWhite) << x << ": " << std::hex << c;
        grey += c == 0x808080u ? 1 : 0;
    }
    EXPECT_GT(grey, 10);  // dotted, in the guide grey
    struct Case {
        int x, y;
        COLORREF color;
    };
    for (const Case& c :
         {Case{10, 124, kBlack}, Case{40, 124, kBlack},  // the solid guide
          Case{105, 74, kWhite}, Case{105, 57, kWhite},  // inside the hole
          Case{105, 91, kWhite}, Case{88, 74, kWhite}, Case{105, 51, kRed},
          Case{105, 97, kRed},                                               // the ring
          Case{82, 74, kRed}, Case{128, 74, kRed}, Case{57, 26, kWhite}}) {  // outside the disc
        EXPECT_EQ(Pixel(c.x, c.y), c.color) << c.x << "," << c.y;
    }
}

// The picture's rows go above, into and below the narrowed spine.
TEST_F(Canvas, SpineBandsAtTheTargetWidth) {
    CoverTemplate t = print_test::MakeTemplate(COORD_AUTO, -1, 120, 120);
    t.SpineTransformation = 1;
    t.OriginalSpine = 20;
    t.TargetSpine = 10;
    TemplateList.m_templates.push_back(t);
    CxImage picture = print_test::MakePicture(
        12, 120, [](int y) { return y < 50 ? kRed : (y < 70 ? kBlue : kGreen); });
    paper_.m_pFrontImage = &picture;
    for (int pass = 0; pass < 2; ++pass) {  // the second from the canvas's scaled copies
        Paint();
        // At (45, 14): rows 0..50 into 55 pixels, the spine's 20 into 10 + 4 from
        // y 53, rows 70..120 into the last 55 from y 65.
        EXPECT_EQ(Pixel(100, 14 + 30), kRed);
        EXPECT_EQ(Pixel(100, 14 + 60), kBlue);
        EXPECT_EQ(Pixel(100, 14 + 100), kGreen);
    }
}

// The canvas as a child window of its owner, painted through the layer.
class Owner : public platform::Window, public CPaperOwner {
  public:
    // `batch` false: a file to open (its position unused).
    struct Message {
        bool batch;
        DropPosition position;
        std::wstring path;
        friend bool operator==(const Message&, const Message&) = default;
    };
    void OnPaperOpenFile(const std::wstring& path) override {
        EXPECT_EQ(path, DroppedFilePath);
        messages.push_back({false, DropPosition::First, path});
    }
    void OnPaperBatchFile(const std::wstring& path, DropPosition position) override {
        EXPECT_EQ(path, DroppedFilePath);
        messages.push_back({true, position, path});
    }
    void OnCommand(int id, int code, platform::Window&) override { commands.push_back({id, code}); }
    std::vector<Message> messages;
    std::vector<std::pair<int, int>> commands;
};

std::ostream& operator<<(std::ostream& out, const Owner::Message& m) {
    return out << (m.batch ? "batch " : "open ") << static_cast<int>(m.position) << " "
               << m.path.size() << " characters";
}

constexpr platform::Point kCanvasAt{100, 50};

class CanvasWindow : public Canvas {
  protected:
    void SetUp() override {
        Canvas::SetUp();
        OptBatchMode = 0;
        owner_.CreateTopLevel(nullptr, platform::Rect::from_size(0, 0, 400, 400), {});
        window_.CreateChild(owner_, 1015,
                            platform::Rect::from_size(kCanvasAt.x, kCanvasAt.y, kWidth, kHeight));
    }
    void TearDown() override {
        OptBatchMode = 0;
        DroppedFilePath.clear();
        Canvas::TearDown();
    }
    // A pixel of the canvas, in its client coordinates.
    COLORREF At(int x, int y) { return host_.Pixel(owner_, kCanvasAt.x + x, kCanvasAt.y + y); }

    platform::OffscreenHost host_{{1920, 1080}, 96};
    Owner owner_;
    CPaper window_;
};

TEST_F(CanvasWindow, PaintsAsTheDrawingDoes) {
    TemplateList.m_templates.push_back(print_test::MakeTemplate(COORD_AUTO, -1, 120, 120));
    CxImage red = print_test::SolidPicture(8, 8, kRed);
    window_.m_pFrontImage = &red;
    window_.m_pSecondImage = &red;
    window_.Invalidate();
    struct Case {
        int x, y;
        COLORREF color;
    };
    for (const Case& c : {Case{45, 14, kBlack}, Case{165, 134, kBlack}, Case{46, 15, kRed},
                          Case{44, 15, kWhite}, Case{45, 162, kBlack}, Case{100, 200, kRed}}) {
        EXPECT_EQ(At(c.x, c.y), c.color) << c.x << "," << c.y;
    }
    // Beside the canvas the owner's own background is left alone.
    EXPECT_NE(host_.Pixel(owner_, kCanvasAt.x - 1, kCanvasAt.y + 20), kWhite);
}

// The scaled copy the canvas keeps follows the picture, its place and size.
TEST_F(CanvasWindow, RepaintsFollowChangesOfThePicture) {
    TemplateList.m_templates.push_back(print_test::MakeTemplate(COORD_AUTO, -1, 120, 120));
    platform::DeviceContext dc = platform::DeviceContext::CreateMemory(8, 8);
    dc.FillSolidRect({0, 0, 4, 8}, kRed);
    dc.FillSolidRect({4, 0, 8, 8}, kBlue);
    CxImage picture;
    ASSERT_TRUE(ImageFromBitmap(picture, dc));
    window_.m_pFrontImage = &picture;
    window_.Invalidate();
    // The cover spans x 45..165, y 14..134.
    EXPECT_EQ(At(60, 70), kRed);
    EXPECT_EQ(At(150, 70), kBlue);

    ASSERT_TRUE(TurnImage(picture, 180));
    window_.Invalidate();
    EXPECT_EQ(At(60, 70), kBlue);
    EXPECT_EQ(At(150, 70), kRed);

    picture = print_test::SolidPicture(8, 8, kGreen);
    window_.Invalidate();
    EXPECT_EQ(At(60, 70), kGreen);

    TemplateList.m_templates[0].Width = 60;
    window_.Invalidate();
    EXPECT_EQ(At(80, 70), kGreen);  // x 75..135 now
    EXPECT_EQ(At(70, 70), kWhite);

    window_.Move(platform::Rect::from_size(kCanvasAt.x, kCanvasAt.y, 105, 148));
    owner_.Invalidate();
    EXPECT_EQ(At(40, 35), kGreen);  // half scale: x 37..67, y 7..67
    EXPECT_EQ(At(30, 35), kWhite);
}

TEST_F(CanvasWindow, ClickReachesTheOwner) {
    host_.Click(owner_, {kCanvasAt.x + 20, kCanvasAt.y + 20});
    EXPECT_THAT(owner_.commands, ::testing::ElementsAre(std::pair{1015, platform::kClicked}));
}

TEST_F(CanvasWindow, DroppedFilesReachTheOwnerOneMessageEach) {
    window_.DragAcceptFiles();
    const std::wstring longPath = L"/" + std::wstring(300, L'd') + L"/" + std::wstring(400, L'f');
    const std::string longUri = "file:///" + std::string(300, 'd') + "/" + std::string(400, 'f');
    using M = Owner::Message;
    auto list = [](DropPosition p, const wchar_t* path) { return M{true, p, path}; };
    auto opens = [](const wchar_t* path) { return M{false, DropPosition::First, path}; };
    struct Case {
        const char* what;
        int batchMode;
        std::string uriList;
        std::vector<M> expected;
    };
    const Case cases[] = {
        {"one file", 0, "file:///a.jpg\r\n", {opens(L"/a.jpg")}},
        {"several without batch mode: the first",
         0,
         "file:///a.jpg\r\nfile:///b.jpg\r\n",
         {opens(L"/a.jpg")}},
        {"one file in batch mode", 1, "file:///a.jpg", {opens(L"/a.jpg")}},
        {"three in batch mode",
         1,
         "file:///a.jpg\r\nfile:///b.jpg\r\nfile:///c.jpg\r\n",
         {list(DropPosition::First, L"/a.jpg"), list(DropPosition::Middle, L"/b.jpg"),
          list(DropPosition::Last, L"/c.jpg")}},
        {"skipped first and last entries",
         1,
         "http://x/1.jpg\r\nfile:///a.jpg\r\nfile:///b.jpg\r\nfile://far/c.jpg\r\n",
         {list(DropPosition::First, L"/a.jpg"), list(DropPosition::Last, L"/b.jpg")}},
        {"one left of three", 1, "http://x/1.jpg\r\nfile:///a.jpg\r\n", {opens(L"/a.jpg")}},
        {"a long path", 0, longUri, {M{false, DropPosition::First, longPath}}},
    };
    for (const Case& c : cases) {
        OptBatchMode = c.batchMode;
        owner_.messages.clear();
        EXPECT_TRUE(host_.DropUriList(owner_, {kCanvasAt.x + 50, kCanvasAt.y + 50}, c.uriList))
            << c.what;
        EXPECT_EQ(owner_.messages, c.expected) << c.what;
    }
    // Beside the canvas nothing takes the files.
    owner_.messages.clear();
    EXPECT_FALSE(host_.DropUriList(owner_, {10, 10}, "file:///a.jpg"));
    EXPECT_TRUE(owner_.messages.empty());
}

}  // namespace
