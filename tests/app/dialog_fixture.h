// What the dialog tests share: the main window fixture with a clipboard
// and a file chooser of the test's own, and one dialog run modally with a
// test body as its scripted step.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialog/file_dialog_chooser.h"
#include "main_window_fixture.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"

namespace dialog_testing {

class FixedClipboard : public platform::ClipboardSource {
  public:
    std::optional<platform::ClipboardPicture> picture;
    std::optional<platform::ClipboardPicture> ReadPicture() override { return picture; }
};

// Answers each run of the file chooser with the next list of files (none:
// Cancel).
class FixedChooser : public FileChooser {
  public:
    std::vector<std::vector<std::wstring>> answers;
    int runs = 0;
    int Run(CExtendedFileDialog&, std::vector<std::wstring>& paths) override {
        ++runs;
        paths.clear();
        if (!answers.empty()) {
            paths = answers.front();
            answers.erase(answers.begin());
        }
        return paths.empty() ? platform::kIdCancel : platform::kIdOk;
    }
    std::wstring CurrentPath() override { return {}; }
};

// The result a body that leaves the dialog running ends it with.
constexpr int kLeftRunning = 99;

class DialogTest : public main_window_testing::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        platform::InstallResourceImages();
        platform::SetClipboardSource(&clipboard_);
        SetFileChooser(&chooser_);
    }
    void TearDown() override {
        platform::SetClipboardSource(nullptr);
        SetFileChooser(nullptr);
        platform::SetImageResourceSource(nullptr);
        MainWindowTest::TearDown();
    }

    // Runs `dialog` with `body` as its step; the dialog's result.
    template <typename D>
    int Run(D& dialog, const std::function<void(D&)>& body) {
        host_->ScriptModal([&](platform::Window&) {
            body(dialog);
            if (dialog.IsRunning()) {
                dialog.EndDialog(kLeftRunning);
            }
        });
        return dialog.DoModal();
    }

    void Click(platform::Dialog& d, int id) { host_->Click(d, d.Child(id)->WindowRect().center()); }
    void Type(platform::Dialog& d, const std::wstring& text) {
        for (wchar_t ch : text) {
            host_->Key(d, ch, 0, ch);
        }
    }
    void Key(platform::Dialog& d, unsigned key) { host_->Key(d, key); }
    // Where the test's pictures of windows go.
    static std::string PngPath(const std::string& name) {
        return std::string(PLAKATO_BIN_DIR) + "/../" + name;
    }

    FixedClipboard clipboard_;
    FixedChooser chooser_;
};

}  // namespace dialog_testing
