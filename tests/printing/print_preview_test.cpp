#include "printing/print_preview.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../platform/print/print_test_support.h"
#include "config/language_table.h"
#include "controls/message_box.h"
#include "controls/scale.h"
#include "platform/text/codecs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/offscreen_host.h"
#include "print_fixture.h"

namespace print_test {
namespace {

constexpr COLORREF kCover = 0x404040;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;

// Off-screen previews over a main window of their own, on the private
// cupsd's default printer (PlakatoPhoto: Letter at 600 dpi, printable area
// from (150, 300), 4800 x 6000 dots).
class PrintPreviewTest : public PrintingTest {
  protected:
    void SetUp() override {
        PrintingTest::SetUp();
        ASSERT_TRUE(UsePrivateCupsd());
        SetDefaultTexts();
        LanguageTable.SetDefaultText(1005, L"Print Preview");  // the main window's tile
        SetDisplayScale(96);
        mainWindow.CreateTopLevel(nullptr, {100, 100, 500, 400}, {}, L"Plakato");
        platform::SetMainWindow(&mainWindow);
        TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
        CoverImage = SolidPicture(8, 8, kCover);
    }
    void TearDown() override {
        printer.m_preview.reset();
        platform::SetMainWindow(nullptr);
        PrintingTest::TearDown();
    }

    CViewPrintPreview& Open() {
        printer.OnPrintPreview();
        EXPECT_TRUE(printer.m_previewOpen) << platform::ToUtf8(hooks.failure);
        return *printer.m_preview;
    }
    // The window's pixel that shows the printer dot (x, y).
    platform::Point ScreenOf(const CViewPrintPreview& preview, int x, int y) {
        double s = preview.PageScale();
        return {preview.PageRect().left + (int)(x * s), preview.PageRect().top + (int)(y * s)};
    }
    COLORREF DotAt(CViewPrintPreview& preview, int x, int y) {
        platform::Point p = ScreenOf(preview, x, y);
        return host.Pixel(preview, p.x, p.y);
    }
    // Whether a pixel of `color` lies within `reach` pixels of dot (x, y).
    bool ColorNear(CViewPrintPreview& preview, int x, int y, COLORREF color, int reach = 2) {
        platform::Point p = ScreenOf(preview, x, y);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (host.Pixel(preview, p.x + dx, p.y + dy) == color)
                    return true;
        return false;
    }
    void ExpectBackAtTheMainWindow() {
        EXPECT_FALSE(printer.m_previewOpen);
        EXPECT_TRUE(mainWindow.IsVisible());
        EXPECT_EQ(platform::MainWindow(), &mainWindow);
        EXPECT_FALSE(printer.m_printAreaWarned);
    }

    platform::OffscreenHost host{{1280, 1024}, 96};
    platform::Window mainWindow;
};

TEST_F(PrintPreviewTest, ShowsThePrintersPageInPlaceOfTheMainWindow) {
    // What a job would print with does not reach the preview: it shows the
    // printer's own defaults.
    platform::DeviceMode held;
    held.paper = "CDTrayG";
    held.printQuality = 1200;
    GlobalPrintDialog.HoldForTests("PlakatoPhoto", held);
    TemplateList.m_templates[0].PrintQuality = 1200;
    TemplateList.m_templates[0].PaperSource = 14;

    CViewPrintPreview& preview = Open();
    EXPECT_FALSE(mainWindow.IsVisible());
    EXPECT_EQ(platform::MainWindow(), &preview);
    EXPECT_TRUE(preview.IsVisible());
    EXPECT_TRUE(preview.Style().decorated);
    EXPECT_EQ(preview.Text(), L"Plakato - Print Preview");
    EXPECT_EQ(preview.PrinterCaps(),
              (platform::DeviceCaps{600, 600, 5100, 6600, 150, 300, 4800, 6000}));
    EXPECT_EQ(printer.m_pageSize, (platform::Size{5100, 6600}));  // laid out for that page
    EXPECT_EQ(printDialogs, 0);

    // Centred on the screen, the whole page scaled to fit it.
    platform::Rect window = preview.WindowRect();
    EXPECT_LE(std::abs(window.left + window.right - 1280), 1);
    EXPECT_LE(std::abs(window.top + window.bottom - 1024), 1);
    EXPECT_LE(window.height(), 1024);
    platform::Rect page = preview.PageRect();
    EXPECT_EQ(page.width(), (int)(5100 * preview.PageScale()));
    EXPECT_EQ(page.height(), (int)(6600 * preview.PageScale()));
    EXPECT_GT(page.height(), 600);
    EXPECT_TRUE(preview.ClientRect().contains({page.left, page.top}));
    EXPECT_TRUE(preview.ClientRect().contains({page.right - 1, page.bottom - 1}));

    // The sheet as printed: the cover centred in the upper half, white
    // paper, the red printable area and page middle; nothing counted.
    EXPECT_EQ(DotAt(preview, 2550, 1650), kCover);
    EXPECT_EQ(DotAt(preview, 2550, 4950), kWhite);
    EXPECT_EQ(DotAt(preview, 60, 4950), kWhite);  // unprintable margin, paper all the same
    EXPECT_TRUE(ColorNear(preview, 1000, 3300, kRed));
    EXPECT_TRUE(ColorNear(preview, 150, 4950, kRed));
    EXPECT_FALSE(ColorNear(preview, 1000, 4950, kRed));
    EXPECT_NE(host.Pixel(preview, page.left - 4, page.top + 50), kWhite);  // beside the page
    EXPECT_EQ(OptNrCoversPrinted, 0);
}

TEST_F(PrintPreviewTest, SecondRequestOnlyBringsTheOpenPreviewForward) {
    CViewPrintPreview& preview = Open();
    size_t windows = host.TopLevels().size();
    mainWindow.SetFocus();
    printer.OnPrintPreview();
    EXPECT_EQ(printer.m_preview.get(), &preview);
    EXPECT_EQ(host.TopLevels().size(), windows);
    EXPECT_EQ(platform::Window::FocusHolder(), &preview);
    EXPECT_TRUE(printer.m_previewOpen);
    EXPECT_FALSE(mainWindow.IsVisible());
}

TEST_F(PrintPreviewTest, CloseEscapeAndTheCloseButtonEndThePreview) {
    struct Case {
        const char* what;
        void (*end)(platform::OffscreenHost& host, CViewPrintPreview& preview);
    };
    const Case cases[] = {
        {"Close",
         [](platform::OffscreenHost& host, CViewPrintPreview& preview) {
             platform::Rect r = preview.m_close.WindowRect();
             host.Click(preview, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
         }},
        {"Escape", [](platform::OffscreenHost& host,
                      CViewPrintPreview& preview) { host.Key(preview, platform::kKeyEscape); }},
        // What the desktop's close button sends.
        {"window closed",
         [](platform::OffscreenHost&, CViewPrintPreview& preview) {
             preview.OnCommand(platform::kIdCancel, platform::kClicked, preview);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CViewPrintPreview& preview = Open();
        c.end(host, preview);
        ExpectBackAtTheMainWindow();
        EXPECT_FALSE(preview.IsVisible());
        EXPECT_EQ(printDialogs, 0);
    }
    // Each preview is a new window; the ended one is gone once it is replaced.
    EXPECT_EQ(host.TopLevels().size(), 2u);
}

TEST_F(PrintPreviewTest, PrintEndsThePreviewThenPrintsWithTheDialog) {
    std::string queue = AddQueue("Preview", "photo.ppd");
    GlobalPrintDialog.HoldForTests(queue, {});
    OptCheckForPrintableArea = 1;
    TemplateList.m_templates = {MakeTemplate(0, 0, 120, 120)};  // reaches the unprintable edge

    CViewPrintPreview& preview = Open();
    EXPECT_EQ(hooks.warnings, 1);
    host.Render(preview);  // repainting lays nothing out again
    EXPECT_EQ(hooks.warnings, 1);

    bool closedFirst = false;
    GlobalPrintDialog.AnswerForTests([&](std::string& chosen, platform::DeviceMode&) {
        closedFirst = !printer.m_previewOpen && mainWindow.IsVisible() && !preview.IsVisible();
        EXPECT_EQ(chosen, queue);
        return platform::kDialogOk;
    });
    platform::Rect r = preview.m_print.WindowRect();
    host.Click(preview, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    EXPECT_TRUE(closedFirst);
    ExpectBackAtTheMainWindow();
    EXPECT_EQ(hooks.warnings, 2);  // again, for the job
    EXPECT_EQ(OptNrCoversPrinted, 1);
    int job = LastJob(queue);
    ASSERT_GT(job, 0);
    EXPECT_EQ(FinishedJobAttributes(queue, job)["job-state"], "completed");
}

TEST_F(PrintPreviewTest, PreviewThatCannotStartBringsTheMainWindowBack) {
    // A server that is not there: no printer at all.
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    cupsSetServer("127.0.0.1:1");
    printer.OnPrintPreview();
    ExpectBackAtTheMainWindow();
    EXPECT_EQ(printer.m_preview, nullptr);
    EXPECT_EQ(host.TopLevels().size(), 1u);
    EXPECT_FALSE(hooks.failure.empty());

    // Once there is a printer again, the preview opens.
    ASSERT_TRUE(UsePrivateCupsd());
    Open();
    EXPECT_FALSE(mainWindow.IsVisible());
}

// Without hooks of the window half, the program's message box says it.
TEST_F(PrintPreviewTest, MessagesGoToTheProgramsMessageBox) {
    printer.m_printHooks = nullptr;
    std::wstring title;
    auto answer = [&](platform::Window& box) {
        title = static_cast<CModernUIMessageBox&>(box).m_title;
        host.Key(box, platform::kKeyReturn);
    };

    OptCheckForPrintableArea = 1;
    TemplateList.m_templates = {MakeTemplate(0, 0, 120, 120)};
    host.ScriptModal(answer);
    CViewPrintPreview& preview = Open();
    EXPECT_EQ(title, GetText(4004));
    preview.OnCommand(kPreviewCloseId, platform::kClicked, preview);

    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    cupsSetServer("127.0.0.1:1");
    host.ScriptModal(answer);
    printer.OnPrintPreview();
    EXPECT_EQ(title, L"The print preview cannot be shown.");
    EXPECT_EQ(host.ScriptedStepsLeft(), 0u);
    ExpectBackAtTheMainWindow();
}

}  // namespace
}  // namespace print_test
