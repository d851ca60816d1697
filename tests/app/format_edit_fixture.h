// What the template editor tests share: a portable installation in a
// folder of the test, a few templates, the off-screen host, and the editor
// run modally with a test body as its one scripted step.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/template_editor/format_edit_dialog.h"
#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "config/settings.h"
#include "controls/scale.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/list_box.h"
#include "platform/ui/offscreen_host.h"
#include "platform/ui/push_button.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/spin_control.h"
#include "templates/cover_template.h"
#include "templates/disc_tray.h"
#include "tests/platform/files/temp_folder.h"

namespace format_edit_testing {

inline CoverTemplate Named(const wchar_t* name, double width = 120, double height = 120) {
    CoverTemplate t;
    t.Name = name;
    t.X = t.Y = COORD_AUTO;
    t.Width = width;
    t.Height = height;
    return t;
}

class FormatEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No printer: the media and source lists stay empty.
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        SetAppFolderForTest(folder_.path());
        SetSettingsTextForTest(nullptr);
        SetDefaultTexts();
        ReadOptionValues();
        FillDiscTrayTable();
        TemplateList = CTemplateList();
        host_ = std::make_unique<platform::OffscreenHost>(platform::Size{1920, 1080}, 96);
        SetDisplayScale(96);
    }
    void TearDown() override {
        TemplateList = CTemplateList();
        LanguageTable.SetLanguage(0);
        SetSettingsTextForTest(nullptr);
        SetAppFolderForTest(L"");
        host_.reset();
    }

    // Runs the editor with `body` as the step of its modal run; the editor
    // is cancelled afterwards unless the body ended it.
    int RunEditor(const std::function<void(CFormatEditDialog&)>& body, int initial = 0) {
        CFormatEditDialog dialog;
        dialog.m_initialTemplate = initial;
        host_->ScriptModal([&](platform::Window&) {
            body(dialog);
            if (dialog.IsRunning()) {
                dialog.OnCancel();
            }
        });
        return dialog.DoModal();
    }

    // The next message box (or other modal dialog) ends with `result`;
    // `seen` (when given) learns that it ran.
    void AnswerNextBox(int result, bool* seen = nullptr) {
        host_->ScriptModal([result, seen](platform::Window& box) {
            if (seen) {
                *seen = true;
            }
            static_cast<platform::Dialog&>(box).EndDialog(result);
        });
    }
    // The next modal dialog gets `step`, which ends it.
    template <class Dialog>
    void OnNextDialog(std::function<void(Dialog&)> step) {
        host_->ScriptModal([step](platform::Window& w) { step(dynamic_cast<Dialog&>(w)); });
    }

    static platform::EditControl& Edit(platform::Dialog& d, int id) {
        return *d.Item<platform::EditControl>(id);
    }
    static void Click(platform::Dialog& d, int id) {
        if (auto* check = d.Item<platform::CheckBox>(id)) {
            check->Click();
        } else if (auto* radio = d.Item<platform::RadioButton>(id)) {
            radio->Click();
        } else if (auto* button = d.Item<platform::PushButton>(id)) {
            button->Click();
        } else {
            ADD_FAILURE() << "no button " << id;
        }
    }
    static bool Enabled(platform::Dialog& d, int id) { return d.Child(id)->IsEnabled(); }

    std::string UserCopy() const { return folder_.ReadBytes("Plakato.dat"); }
    bool UserCopyExists() const {
        for (const std::string& name : folder_.Names()) {
            if (name == "Plakato.dat") {
                return true;
            }
        }
        return false;
    }

    testing_support::TempFolder folder_;
    std::unique_ptr<platform::OffscreenHost> host_;
};

}  // namespace format_edit_testing
