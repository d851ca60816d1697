// The main window in every shipped language: each tile's caption fits its
// tile without being shortened, and the About tile's caption ends before its
// icon, as the English ones do.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "main_window_fixture.h"
#include "platform/gfx/device_context.h"
#include "platform/text/codecs.h"

namespace {

using main_window_testing::MainWindowTest;

TEST_F(MainWindowTest, TheTranslationsAreMadeFromTheWindowsEnglishTexts) {
    // Every English text the window and the built-in texts give matches
    // the English text the translation files were made from.
    RunMainWindow([](CMainDialog&) {});
    std::ifstream in(PLAKATO_SOURCE_DIR "/tools/languages/English.txt");
    std::string line;
    int compared = 0;
    while (std::getline(in, line)) {
        const int id = std::stoi(line.substr(0, 4));
        const std::wstring text = GetText(id);
        if (!text.empty()) {
            EXPECT_EQ(platform::ToUtf8(text), line.substr(5)) << id;
            ++compared;
        }
    }
    EXPECT_GE(compared, 26 + 13);  // the built-in texts and the main window's
}

TEST_F(MainWindowTest, TileCaptionsOfEveryShippedLanguageFit) {
    // The build tree's languages folder, with the files the program ships.
    SetAppFolderForTest(platform::FromUtf8(PLAKATO_BIN_DIR));
    auto dc = platform::DeviceContext::CreateMemory(1, 1);
    for (int language = 0; language < kLanguageCount; ++language) {
        LanguageTable.SetLanguage(language);
        ASSERT_EQ(LanguageTable.CurrentLanguage(), language);
        const std::string name = platform::ToUtf8(LanguageNames[static_cast<size_t>(language)]);
        RunMainWindow([&](CMainDialog& d) {
            for (CTile& tile : d.m_tiles) {
                if (tile.Text().empty()) {
                    continue;  // the power tile
                }
                dc.SelectFont(tile.m_font);
                const int width = dc.GetTextExtent(tile.Text()).width;
                const int tileWidth = tile.ClientRect().width();
                // The caption is drawn from m_textX to m_textX before the
                // right edge, with an ellipsis when it is wider.
                EXPECT_LE(width, tileWidth - 2 * tile.m_textX)
                    << name << ": \"" << platform::ToUtf8(tile.Text()) << "\" on tile "
                    << tile.Id();
                if (!tile.m_centerIcon && ImageHasPixels(tile.m_image)) {
                    const int iconLeft = tile.m_iconX + tileWidth - ImagePixelWidth(tile.m_image);
                    EXPECT_LE(tile.m_textX + width, iconLeft)
                        << name << ": \"" << platform::ToUtf8(tile.Text())
                        << "\" runs under the icon of tile " << tile.Id();
                }
            }
        });
    }
}

}  // namespace
