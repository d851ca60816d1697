// The settings dialog in every shipped language: each check box's and
// label's text fits its control without being shortened, wherever the
// English one does.
#include <gtest/gtest.h>

#include <string>

#include "app/options_dialog.h"
#include "dialog_fixture.h"
#include "platform/gfx/device_context.h"
#include "platform/text/codecs.h"

namespace {

using dialog_testing::DialogTest;

// Where each text of the dialog runs out: the widths its control leaves
// for it, by the control's drawing.
struct Fit {
    std::wstring text;
    int width;      // of the text in its font
    int room;       // the control leaves for it
    int controlId;  // of the control
};

std::vector<Fit> SettingsFits(COptionsDialog& d) {
    auto dc = platform::DeviceContext::CreateMemory(1, 1);
    std::vector<Fit> fits;
    for (CModernUICheckBox& box : d.m_checkBoxes) {
        dc.SelectFont(box.m_font);
        // The text starts beside the indicator (check_box.cpp).
        fits.push_back({box.Text(), dc.GetTextExtent(box.Text()).width,
                        box.ClientRect().width() - 34, box.Id()});
    }
    for (CHeaderControl* label : {&d.m_languageLabel, &d.m_titleHeader}) {
        dc.SelectFont(label->m_font);
        fits.push_back({label->Text(), dc.GetTextExtent(label->Text()).width,
                        label->ClientRect().width(), label->Id()});
    }
    return fits;
}

TEST_F(DialogTest, SettingsTextsOfEveryShippedLanguageFit) {
    SetAppFolderForTest(platform::FromUtf8(PLAKATO_BIN_DIR));
    std::vector<Fit> english;
    {
        COptionsDialog dialog;
        Run<COptionsDialog>(dialog, [&](COptionsDialog& d) { english = SettingsFits(d); });
    }
    ASSERT_EQ(english.size(), 12u);
    for (int language = 1; language < kLanguageCount; ++language) {
        LanguageTable.SetLanguage(language);
        ASSERT_EQ(LanguageTable.CurrentLanguage(), language);
        const std::string name = platform::ToUtf8(LanguageNames[static_cast<size_t>(language)]);
        COptionsDialog dialog;
        Run<COptionsDialog>(dialog, [&](COptionsDialog& d) {
            const std::vector<Fit> fits = SettingsFits(d);
            ASSERT_EQ(fits.size(), english.size());
            for (size_t i = 0; i < fits.size(); ++i) {
                if (english[i].width > english[i].room) {
                    continue;  // shortened in English too
                }
                EXPECT_LE(fits[i].width, fits[i].room)
                    << name << ": \"" << platform::ToUtf8(fits[i].text) << "\" in control "
                    << fits[i].controlId << " is " << fits[i].width - fits[i].room
                    << " pixels too wide";
            }
        });
    }
}

}  // namespace
