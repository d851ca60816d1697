// The whole program on the off-screen host: start-up, the main window run
// modally, the settings written at exit and read by the next start.
#include "app/plakato_app.h"

#include <filesystem>

#include "controls/message_box.h"
#include "main_window_fixture.h"
#include "platform/files/atomic_file.h"

namespace {

using main_window_testing::MainWindowTest;
using main_window_testing::SolidBmp;

class AppTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        TemplateList = CTemplateList();
    }
    // Starts the program with `body` as the main window's step.
    void Run(const std::function<void(CMainDialog&)>& body) {
        host_->ScriptModal([&](platform::Window& w) {
            auto& d = static_cast<CMainDialog&>(w);
            body(d);
            d.EndDialog(platform::kIdOk);
        });
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_EQ(theApp.ExitInstance(), 0);
    }
    // What a fresh process would start with.
    void Restart() {
        SetSettingsTextForTest(nullptr);
        TemplateList = CTemplateList();
        ResetImages();
        OptRecentType = 0;
    }
};

TEST_F(AppTest, SettingsWrittenAtExitComeBackAtTheNextStart) {
    folder_.WriteBytes("Defaults.dat",
                       "[Front]\r\nSIZE = 120, 120\r\n[Disc]\r\nSIZE = 118, 118\r\nTRAY = YES\r\n"
                       "[Inlay]\r\nSIZE = 151, 118\r\n");
    // The template must come from "RecentType", not from the cover's shape.
    folder_.WriteBytes("Plakato.cfg", "[Options]\r\nAutoDetectFormat = 0\r\n");
    SetSettingsTextForTest(nullptr);
    const std::wstring cover = Write("cover.bmp", SolidBmp(40, 40, {1, 2, 3}));
    Run([&](CMainDialog& d) {
        ASSERT_EQ(d.m_templateCombo.m_items.size(), 3u);
        ASSERT_TRUE(d.OpenImageFile(cover, true, false));
        d.m_templateCombo.m_curSel = 2;
        d.OnTemplateSelChange();
        d.Move(platform::Rect::from_size(30, 40, d.WindowRect().width(), d.WindowRect().height()));
    });
    EXPECT_NE(folder_.ReadBytes("Plakato.cfg").find("R\0e\0c\0e\0n\0t\0F\0i\0l\0e"),
              std::string::npos);

    Restart();
    Run([&](CMainDialog& d) {
        EXPECT_EQ(CoverImagePath, cover);
        EXPECT_TRUE(ImageHasPixels(CoverImage));
        EXPECT_EQ(d.m_statusHeader.Text(), cover);
        EXPECT_EQ(d.m_selectedTemplate, 2);
        EXPECT_EQ(d.m_templateCombo.m_curSel, 2);
        EXPECT_EQ(d.ScreenRect().top_left(), (platform::Point{30, 40}));
        EXPECT_EQ(PreviousVersion, 300);
        EXPECT_EQ(GetSettingString(L"Paths", L"LastUsed", L""), folder_.path());
    });
}

TEST_F(AppTest, WithoutTemplatesItSaysSoAndRunsWithAnEmptyList) {
    std::wstring title;
    host_->ScriptModal([&](platform::Window& w) {
        auto& box = static_cast<CModernUIMessageBox&>(w);
        title = box.m_title;
        box.EndDialog(1);
    });
    Run([&](CMainDialog& d) {
        EXPECT_TRUE(d.m_templateCombo.m_items.empty());
        EXPECT_EQ(d.m_templateCombo.m_curSel, -1);
        EXPECT_EQ(d.m_selectedTemplate, -1);
        EXPECT_FALSE(d.m_paper.m_trayMode);
    });
    EXPECT_EQ(title, L"No configuration file found. Please Reinstall Plakato.");
}

// A translation file of one line of megabytes: the window shows texts of
// a bounded length, and the program closes and saves as always.
TEST_F(AppTest, ALanguageFileOfOneLongLine) {
    folder_.WriteBytes("Defaults.dat", "[Front]\r\nSIZE = 120, 120\r\n");
    folder_.WriteBytes("Plakato.cfg", "[Options]\r\nLanguage = 6\r\n");
    std::filesystem::create_directory(folder_.NativePath("languages"));
    folder_.WriteBytes("languages/German.lng", "1000=Plakato - Titel 1502=Akzeptieren " +
                                                   std::string(size_t{3} << 20, 'x'));
    SetSettingsTextForTest(nullptr);
    Run([&](CMainDialog& d) {
        ASSERT_EQ(LanguageTable.CurrentLanguage(), 6);
        EXPECT_NE(host_->Render(d), nullptr);
        const std::wstring title = d.GetText();
        EXPECT_EQ(title.size(), kLongestLanguageText);
        EXPECT_TRUE(title.starts_with(L"Plakato - Titel 1502=Akzeptieren x"))
            << title.substr(0, 40);
        EXPECT_EQ(GetText(1502).size(), kLongestLanguageText);
    });
    EXPECT_NE(folder_.ReadBytes("Plakato.cfg").find("L\0a\0n\0g\0u\0a\0g\0e\0 \0=\0 \0006\0"),
              std::string::npos);
}

// A save that fails at exit is told in one box naming the file and the
// reason; the old file stays byte for byte.
TEST_F(AppTest, ASaveThatFailsIsToldOnceAtExit) {
    folder_.WriteBytes("Defaults.dat", "[Front]\r\nSIZE = 120, 120\r\n");
    const std::string old = "[Options]\r\nAutoDetectFormat = 0\r\n";
    folder_.WriteBytes("Plakato.cfg", old);
    SetSettingsTextForTest(nullptr);
    std::vector<std::pair<std::wstring, std::wstring>> boxes;
    host_->ScriptModal([&](platform::Window& w) {
        auto& d = static_cast<CMainDialog&>(w);
        // The disk fills while the program runs.
        platform::FailAtomicWritesForTest(ENOSPC);
        d.EndDialog(platform::kIdOk);
    });
    host_->ScriptModal([&](platform::Window& w) {
        auto& box = static_cast<CModernUIMessageBox&>(w);
        boxes.emplace_back(box.m_title, box.m_message);
        box.EndDialog(1);
    });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.ExitInstance(), 0);
    platform::FailAtomicWritesForTest(0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, L"Your settings could not be saved.");
    EXPECT_EQ(boxes[0].second, folder_.Path("Plakato.cfg") + L"\nNo space left on device");
    EXPECT_EQ(folder_.ReadBytes("Plakato.cfg"), old);
}

}  // namespace
