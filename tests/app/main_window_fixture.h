// What the main window tests share: a portable installation in a folder of
// the test, a few templates, the off-screen host at a chosen dpi, and the
// main window run modally with a test body as its one scripted step.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/main_window/main_dialog.h"
#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "config/settings.h"
#include "controls/scale.h"
#include "image_fixtures.h"
#include "platform/ui/offscreen_host.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"
#include "templates/disc_tray.h"
#include "tests/platform/files/temp_folder.h"
#include "tests/printing/print_fixture.h"

namespace main_window_testing {

// A 24-bit BMP of one colour.
inline std::string SolidBmp(int width, int height, image_fixtures::Rgb color) {
    image_fixtures::DibSpec desc;
    desc.width = width;
    desc.height = height;
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::string row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<char>(color.blue);
        row[3 * x + 1] = static_cast<char>(color.green);
        row[3 * x + 2] = static_cast<char>(color.red);
    }
    for (int y = 0; y < height; ++y) {
        desc.pixels += row;
    }
    return image_fixtures::BmpFile(desc);
}

inline CoverTemplate Template(const wchar_t* name, double width, double height, int tray = 0) {
    CoverTemplate t = print_test::MakeTemplate(5000, -1, width, height);
    t.Name = name;
    t.Tray = tray;
    return t;
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetAppFolderForTest(folder_.path());
        SetSettingsTextForTest(nullptr);
        SetDefaultTexts();
        ReadOptionValues();
        FillDiscTrayTable();
        TemplateList = CTemplateList();
        TemplateList.m_templates = {Template(L"Booklet", 120, 120), Template(L"Disc", 118, 118, 1),
                                    Template(L"Inlay", 151, 118)};
        ResetImages();
        UseDpi(96);
    }
    void TearDown() override {
        ResetImages();
        TemplateList = CTemplateList();
        LanguageTable.SetLanguage(0);
        SetSettingsTextForTest(nullptr);
        SetAppFolderForTest(L"");
        SetDisplayScale(96);
    }

    static void ResetImages() {
        ClearImage(CoverImage);
        ClearImage(SecondImage);
        CoverImagePath.clear();
        SecondImagePath.clear();
        BatchImageList.clear();
        BatchThumbnails.clear();
        DroppedFilePath.clear();
    }

    void UseDpi(int dpi) {
        host_.reset();
        host_ = std::make_unique<platform::OffscreenHost>(platform::Size{1920, 1080}, dpi);
        SetDisplayScale(dpi);
    }

    // Runs the main window with `body` as the step of its modal run; the
    // window ends with OK afterwards unless the body ended it.
    int RunMainWindow(const std::function<void(CMainDialog&)>& body) {
        CMainDialog dialog;
        platform::SetMainWindow(&dialog);
        host_->ScriptModal([&](platform::Window&) {
            body(dialog);
            if (dialog.IsRunning()) {
                dialog.EndDialog(platform::kIdOk);
            }
        });
        const int result = dialog.DoModal();
        platform::SetMainWindow(nullptr);
        return result;
    }

    std::wstring Write(const std::string& name, const std::string& bytes) {
        folder_.WriteBytes(name, bytes);
        return folder_.Path(name);
    }

    testing_support::TempFolder folder_;
    std::unique_ptr<platform::OffscreenHost> host_;
};

}  // namespace main_window_testing
