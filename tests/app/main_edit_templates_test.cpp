// The main window's "Edit Templates" tile: after the editor, the window
// shows the list as the editor left it, and its indices follow the
// templates they named.
#include <algorithm>
#include <filesystem>

#include "app/template_editor/format_edit_dialog.h"
#include "app/template_names.h"
#include "main_window_fixture.h"
#include "platform/ui/notify.h"

namespace main_window_testing {
namespace {

class EditTemplatesTest : public MainWindowTest {
  protected:
    // The editor that the tile opens gets `step`.
    void OnEditor(std::function<void(CFormatEditDialog&)> step) {
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // no printer lists
        host_->ScriptModal(
            [step](platform::Window& w) { step(dynamic_cast<CFormatEditDialog&>(w)); });
    }
    static void ClickTile(CMainDialog& d) {
        d.OnCommand(main_id::kEditTemplates, platform::kClicked, d);
    }
};

TEST_F(EditTemplatesTest, OkShowsTheEditedListAndTheIndicesFollowTheirTemplates) {
    RunMainWindow([this](CMainDialog& d) {
        d.m_selectedTemplate = 2;  // Inlay
        SecondTemplateIndex = 1;   // Disc
        d.RefreshPaper();
        OnEditor([](CFormatEditDialog& editor) {
            EXPECT_EQ(editor.SelectedTemplate(), 2);
            editor.SelectRow(0);
            editor.OnRemove();  // Booklet
            editor.OnAdd();
            editor.OnOK();
        });
        ClickTile(d);
        EXPECT_EQ(d.m_templateCombo.m_items,
                  (std::vector<std::wstring>{L"Disc", L"Inlay", L"New Template"}));
        EXPECT_EQ(d.m_selectedTemplate, 1);
        EXPECT_EQ(d.m_templateCombo.m_curSel, 1);
        EXPECT_EQ(d.m_paper.m_frontTemplate, 1);
        EXPECT_FALSE(d.m_paper.m_trayMode);
        EXPECT_EQ(SecondTemplateIndex, 0);
        EXPECT_EQ(OptRecentType, 1);

        // The template shown is removed: the first one takes its place.
        OnEditor([](CFormatEditDialog& editor) {
            editor.OnRemove();
            editor.OnOK();
        });
        ClickTile(d);
        EXPECT_EQ(d.m_selectedTemplate, 0);
        EXPECT_TRUE(d.m_paper.m_trayMode);  // Disc
    });
}

TEST_F(EditTemplatesTest, CancelLeavesTheWindowAsItWas) {
    RunMainWindow([this](CMainDialog& d) {
        d.m_selectedTemplate = 2;
        d.RefreshPaper();
        OnEditor([](CFormatEditDialog& editor) {
            editor.OnRemove();
            editor.OnCancel();
        });
        ClickTile(d);
        EXPECT_EQ(TemplateList.m_templates.size(), 3u);
        EXPECT_EQ(d.m_selectedTemplate, 2);
        EXPECT_EQ(d.m_templateCombo.m_items.size(), 3u);
    });
}

TEST_F(EditTemplatesTest, ATemplateWithoutATextForItsIdShowsItsOwnNameInTheComboBox) {
    std::filesystem::create_directory(folder_.native() + "/languages");
    Write("languages/German.lng", "7000=Vorlagen bearbeiten\r\n");
    auto german = std::find_if(LanguageNames.begin(), LanguageNames.end(),
                               [](const wchar_t* n) { return std::wstring(n) == L"German"; });
    LanguageTable.SetLanguage(static_cast<int>(german - LanguageNames.begin()));
    ASSERT_NE(LanguageTable.CurrentLanguage(), 0);
    TemplateList.m_templates[0].TranslationId = 8999;  // no text of the table
    EXPECT_EQ(TemplateListItems()[0], L"Booklet");
}

}  // namespace
}  // namespace main_window_testing
