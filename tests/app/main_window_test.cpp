// The main window on the off-screen host: its layout at two screen
// resolutions, its texts in a second language, the status line, the keys
// it swallows, dragging and its place on the screen.
#include "app/main_window/main_layout.h"
#include "main_window_fixture.h"
#include "platform/ui/dialog_template.h"

namespace {

using main_window_testing::MainWindowTest;
using platform::Rect;

// The box of the pixels in `area` that differ from the dark background.
Rect DrawnBox(platform::OffscreenHost& host, platform::Window& top, const Rect& area) {
    // Starts inverted, left at area.right and top at area.bottom, so the first bright pixel sets
    // all four edges through min and max. If nothing is bright, the box stays inverted with left >
    // right.
    Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // Only the lowest byte of the pixel value is compared, against 0x50.
            if ((host.Pixel(top, x, y) & 0xFF) > 0x50) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

TEST_F(MainWindowTest, TilesAndCanvasFollowTheScaledMetrics) {
    struct Case {
        int dpi;
        MainLayoutMetrics metrics;
    };
    const Case cases[] = {
        {96, {28, 5, 87, 179, 40}},
        {144, {40, 7, 126, 259, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // Rebuilds the host and sets the display scale, which LayoutScale follows on the next
        // line.
        UseDpi(c.dpi);
        const MainLayoutMetrics expected = c.metrics;
        const MainLayoutMetrics m = ComputeMainLayoutMetrics(LayoutScale);
        EXPECT_EQ(m.M, expected.M);
        EXPECT_EQ(m.G, expected.G);
        EXPECT_EQ(m.T, expected.T);
        EXPECT_EQ(m.B, expected.B);
        EXPECT_EQ(m.P, expected.P);
        RunMainWindow([&](CMainDialog& d) {
            const int M = m.M, G = m.G, T = m.T, B = m.B, P = m.P;
            // The canvas top is 48 dialog units at this dpi: 78 px at 96 dpi.
            const int top = platform::DialogUnitsToPixelsY(48, c.dpi);
            const Rect paper = d.m_paper.WindowRect();
            EXPECT_EQ(paper.top, top);
            // At 96 dpi: 28 + 2*179 + 5 + 40 = 431, the figure checked below.
            EXPECT_EQ(paper.left, M + 2 * B + G + P);
            EXPECT_EQ(paper.width(), platform::DialogUnitsToPixelsX(151, c.dpi));
            // At 96 dpi the print tile sits at 28 + 179 + 5 = 212, one big tile and a gap in from
            // the margin.
            EXPECT_EQ(d.Child(1012)->WindowRect(), Rect::from_size(M + B + G, top, B, B));
            EXPECT_EQ(d.Child(1010)->WindowRect(), Rect::from_size(M, top, B, T));
            EXPECT_EQ(d.Child(1013)->WindowRect(), Rect::from_size(M + T + G, top + B + G, T, T));
            EXPECT_EQ(d.Child(1008)->WindowRect(),
                      Rect::from_size(M + B + G, top + B + T + 2 * G, B, T));
            EXPECT_EQ(d.Child(1027)->WindowRect(),
                      Rect::from_size(paper.right + P, top + B + G, T, T));
            EXPECT_EQ(d.m_templateCombo.WindowRect().left, paper.left);
            // The status line ends three gaps above the bottom of the client area.
            EXPECT_EQ(d.m_statusHeader.WindowRect().bottom, d.ClientRect().height() - 3 * G);
            EXPECT_EQ(d.Child(1)->WindowRect(),
                      platform::DialogUnitsToPixels(499, 10, 29, 27, c.dpi));
        });
    }
    // Absolute pixels at 96 dpi, so a fault that moved both sides of the formulas alike would
    // still show.
    UseDpi(96);
    RunMainWindow([](CMainDialog& d) {
        EXPECT_EQ(d.Child(1012)->WindowRect(), Rect::from_size(212, 78, 179, 179));
        EXPECT_EQ(d.m_paper.WindowRect().left, 431);
    });
}

TEST_F(MainWindowTest, ControlsShowTheTextsOfASecondLanguage) {
    ASSERT_EQ(system(("mkdir -p " + folder_.NativePath("languages")).c_str()), 0);
    folder_.WriteBytes("languages/German.lng",
                       "1004=Drucken\r\n1007=Bild w\xe4hlen\r\n1011=Kein Bild gew\xe4hlt\r\n"
                       "1000=Plakato - H\xfcllen\r\n1012=Bild aus der Zwischenablage\r\n");
    // The assert makes sure the switch to index 6 took effect before the window reads its texts.
    LanguageTable.SetLanguage(6);
    ASSERT_EQ(LanguageTable.CurrentLanguage(), 6);
    RunMainWindow([](CMainDialog& d) {
        // Control 1012 takes the text of entry 1004, so control ids and text ids differ.
        EXPECT_EQ(d.Child(1012)->Text(), L"Drucken");
        EXPECT_EQ(d.Child(1010)->Text(), L"Bild w\u00e4hlen");
        // Entry 1009 is missing from the file, so the English text is shown.
        EXPECT_EQ(d.Child(1009)->Text(), L"Print Preview");  // not translated: English
        EXPECT_EQ(d.m_statusHeader.Text(), L"Kein Bild gew\u00e4hlt");
        EXPECT_EQ(d.Text(), L"Plakato - H\u00fcllen");

        // The status is a state: a pasted cover stays one in any language.
        d.ShowCoverStatus(CoverStatus::Clipboard);
        // TranslateControls rebuilds the status text from the stored state, so it changes language
        // along with the tiles.
        LanguageTable.SetLanguage(0);
        d.TranslateControls();
        EXPECT_EQ(d.m_statusHeader.Text(), L"Image from Clipboard");
        EXPECT_EQ(d.Child(1012)->Text(), L"Print");
        LanguageTable.SetLanguage(6);
        d.TranslateControls();
        EXPECT_EQ(d.m_statusHeader.Text(), L"Bild aus der Zwischenablage");
    });
}

TEST_F(MainWindowTest, StatusLineShortensALongPathInTheMiddle) {
    std::string folder = "a-very-long-folder-name-for-the-scans-of-this-test";
    ASSERT_EQ(
        system(("mkdir -p " + folder_.NativePath(folder + "/" + folder + "/" + folder)).c_str()),
        0);
    const std::string name = folder + "/" + folder + "/" + folder + "/cover.bmp";
    const std::wstring path = Write(name, main_window_testing::SolidBmp(8, 8, {0, 0, 255}));
    RunMainWindow([&](CMainDialog& d) {
        ASSERT_TRUE(d.OpenImageFile(path, true, false));
        // The text keeps the full path; shortening happens only in drawing, through
        // m_pathEllipsis.
        EXPECT_EQ(d.m_statusHeader.Text(), path);
        EXPECT_TRUE(d.m_statusHeader.m_pathEllipsis);
        EXPECT_TRUE(d.m_statusHeader.m_rightAlign);
        // Drawn right-aligned from the left edge, the file name at the end.
        const Rect line = d.m_statusHeader.WindowRect();
        // The drawn text reaches within 4 px of the left edge and within 16 px of the right, so
        // the shortened path fills the line.
        const Rect text = DrawnBox(*host_, d, line);
        EXPECT_LE(text.left, line.left + 4);
        EXPECT_GE(text.right, line.right - 16);
    });
}

TEST_F(MainWindowTest, EscapeAndEnterLeaveTheWindowOpen) {
    RunMainWindow([&](CMainDialog& d) {
        for (unsigned key :
             {platform::kKeyEscape, platform::kKeyReturn, platform::kKeyKeypadEnter}) {
            host_->Key(d, key);
            EXPECT_TRUE(d.IsRunning());
        }
    });
}

TEST_F(MainWindowTest, PowerTileEndsTheRunAndItsSurfaceDragsIt) {
    const int result = RunMainWindow([&](CMainDialog& d) {
        // A press and release on bare window surface at (4, 300) starts a move drag.
        host_->Press(d, {4, 300});
        host_->Release(d, {4, 300});
        EXPECT_TRUE(host_->MoveDragStarted());
        // The body ends the run here, so the fixture skips its own EndDialog. The OK result
        // therefore comes from the power tile.
        host_->Click(d, d.Child(1)->WindowRect().center());
        EXPECT_FALSE(d.IsRunning());
    });
    EXPECT_EQ(result, platform::kIdOk);
}

TEST_F(MainWindowTest, StoredPlaceIsBroughtBackIntoTheScreen) {
    struct Case {
        int x, y;
        bool remember;
        bool onScreen;  // the stored place fits as it is
    };
    // An off-screen place that is remembered is pushed flush right and to the top. With remember
    // off, the stored place is ignored.
    const Case cases[] = {
        {100, 50, true, true},
        {5000, -300, true, false},
        {100, 50, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        OptXPos = c.x;
        OptYPos = c.y;
        OptRememberPosition = c.remember;
        Rect placed;
        RunMainWindow([&](CMainDialog& d) { placed = d.ScreenRect(); });
        if (c.onScreen) {
            EXPECT_EQ(placed.top_left(), (platform::Point{c.x, c.y}));
        } else if (c.remember) {
            EXPECT_EQ(placed.top_left(), (platform::Point{1920 - placed.width(), 0}));
        } else {
            // Where the layer centres it.
            EXPECT_EQ(placed.left, (1920 - placed.width()) / 2);
        }
        // Stored at the end as the window stood.
        EXPECT_EQ(OptXPos, placed.left);
        // Written back at the end, whichever case placed the window.
        EXPECT_EQ(OptYPos, placed.top);
    }
}

TEST_F(MainWindowTest, ComboCanvasAndPrintingShareOneTemplateInTheList) {
    struct Case {
        int recentType;
        size_t templates;
        int expected;  // -1: no template at all
    };
    // Index 7 past three templates clamps to 2, and -4 clamps to 0. With no templates at all,
    // every index is -1.
    const Case cases[] = {{1, 3, 1}, {7, 3, 2}, {-4, 3, 0}, {0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recentType);
        // resize(3) keeps the fixture's three templates; resize(0) removes them all.
        TemplateList.m_templates.resize(c.templates);
        OptRecentType = c.recentType;
        RunMainWindow([&](CMainDialog& d) {
            EXPECT_EQ(d.m_selectedTemplate, c.expected);
            EXPECT_EQ(d.m_templateCombo.m_curSel, c.expected);
            EXPECT_EQ(d.m_templateCombo.m_items.size(), c.templates);
            EXPECT_EQ(d.m_paper.m_frontTemplate, c.expected);
            // Only index 1, the fixture's Disc with tray 1, turns on tray mode.
            EXPECT_EQ(d.m_paper.m_trayMode, c.expected == 1);
        });
    }
}

}  // namespace
