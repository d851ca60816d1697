// The main window's canvas around a print dialog that learns another tray
// letter from its printer: the disc-tray places change before the dialog
// shows, and the canvas must show them whole, as a start in that state
// draws them, whatever was painted of it while the dialog was open.
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "printing/print_dialog.h"
#include "tests/platform/print/print_test_support.h"

namespace {

using main_window_testing::MainWindowTest;

class PrintCanvasTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(print_test::UsePrivateCupsd());
        OptRecentType = 1;  // the disc
        CoverImage = print_test::MakePicture(
            90, 90, [](int y) { return static_cast<COLORREF>(0x202080 + y * 0x020100); });
    }
    void TearDown() override {
        GlobalPrintDialog.AnswerForTests(
            [](std::string&, platform::DeviceMode&) { return platform::kDialogCancel; });
        OptCurrentTray = L"G";
        MainWindowTest::TearDown();
    }

    // A disc label placed for the remembered tray G, shown in tray mode.
    static void PlaceForTrayG() {
        CoverTemplate& disc = TemplateList.m_templates[1];
        disc.X = 6.5;
        disc.Y = 91.0;
        disc.Label = 1;
        disc.HoleSize = 41;
        OptCurrentTray = L"G";
    }

    // The canvas's pixels as the window shows them now.
    std::vector<COLORREF> CanvasPixels(CMainDialog& d) {
        host_->Render(d);
        const platform::Rect r = d.m_paper.WindowRect();
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                pixels.push_back(host_->Pixel(d, x, y));
            }
        }
        return pixels;
    }

    static void ShowCover(CMainDialog& d) {
        d.m_paper.m_pFrontImage = &CoverImage;
        d.m_paper.Invalidate();
    }
};

TEST_F(PrintCanvasTest, AfterThePrintDialogTheCanvasIsTheStateAsDrawnAtStart) {
    const std::string trayJ = print_test::AddQueue("CanvasTrayJ", "trayj.ppd");
    struct Case {
        const char* name;
        std::string chosen;  // the printer the dialog ends on
        int answer;
        const wchar_t* tray;
        double y;  // the disc's place afterwards, mm
    };
    const Case cases[] = {
        // Learnt from the printer the dialog opens on, and kept when the
        // dialog is cancelled.
        {"cancelled", trayJ, platform::kDialogCancel, L"J", 60.9},
        // Learnt, then put back for another printer the user chose (one
        // that is gone before the job starts, so that nothing else repaints
        // the window).
        {"another printer", "PlakatoCanvasGone", platform::kDialogOk, L"G", 91.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceForTrayG();
        GlobalPrintDialog.HoldForTests(trayJ, platform::DeviceMode{});
        std::vector<COLORREF> afterDialog;
        RunMainWindow([&](CMainDialog& d) {
            ShowCover(d);
            host_->Render(d);
            GlobalPrintDialog.AnswerForTests([&](std::string& printer, platform::DeviceMode&) {
                // While the dialog is open, parts of the window are painted
                // again (here the tile it was opened from and the power
                // tile, whose dirty rectangle reaches over the canvas's
                // upper part).
                d.Child(main_id::kPrint)->Invalidate();
                d.Child(1)->Invalidate();
                host_->Render(d);
                printer = c.chosen;
                return c.answer;
            });
            d.OnPrint();
            afterDialog = CanvasPixels(d);
        });
        ASSERT_EQ(OptCurrentTray, c.tray);
        ASSERT_EQ(TemplateList.m_templates[1].Y, c.y);

        std::vector<COLORREF> atStart;
        RunMainWindow([&](CMainDialog& d) {
            ShowCover(d);
            atStart = CanvasPixels(d);
        });
        ASSERT_EQ(afterDialog.size(), atStart.size());
        size_t differing = 0;
        for (size_t i = 0; i < atStart.size(); ++i) {
            differing += afterDialog[i] != atStart[i];
        }
        EXPECT_EQ(differing, 0u) << "of " << atStart.size() << " pixels";
    }
}

}  // namespace
