// A file chooser for off-screen tests: while it is alive every image file
// dialog runs it instead of GTK's. Its script plays the user: it selects
// entries, clicks "Show preview" and answers with the files chosen (none:
// Cancel).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/file_dialog/extended_file_dialog.h"
#include "app/file_dialog/file_dialog_chooser.h"
#include "platform/ui/notify.h"

class ScriptedFileChooser : public FileChooser {
  public:
    ScriptedFileChooser() { SetFileChooser(this); }
    ~ScriptedFileChooser() override { SetFileChooser(nullptr); }

    std::function<std::vector<std::wstring>(ScriptedFileChooser&)> script;

    // What the user does while the dialog runs.
    void Select(std::wstring path) {
        current_ = std::move(path);
        dialog_->OnFileNameChange();
    }
    void ClickShowPreview() {
        dialog_->SetChecked(!dialog_->IsChecked());
        dialog_->OnShowPreview();
    }
    CExtendedFileDialog& Dialog() { return *dialog_; }
    // A line of the panel as the user reads it.
    std::wstring Line(int id) { return dialog_->Item(id)->GetText(); }
    int runs = 0;

    int Run(CExtendedFileDialog& dialog, std::vector<std::wstring>& paths) override {
        ++runs;
        dialog_ = &dialog;
        current_.clear();
        dialog.OnInitDialog();
        paths = script ? script(*this) : std::vector<std::wstring>{};
        dialog.OnDestroy();
        dialog_ = nullptr;
        return paths.empty() ? platform::kIdCancel : platform::kIdOk;
    }
    std::wstring CurrentPath() override { return current_; }

  private:
    CExtendedFileDialog* dialog_ = nullptr;
    std::wstring current_;
};
