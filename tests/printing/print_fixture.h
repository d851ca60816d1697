// Shared pieces of the printing tests: printing for a stand-in window, with
// counted messages, templates and pictures made by the test, fake printer
// pages, and the print dialog answered on queues of the private cupsd.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include <string>
#include <vector>

#include "config/folders.h"
#include "config/options.h"
#include "platform/gfx/color.h"
#include "platform/text/codecs.h"
#include "printing/cover_printer.h"
#include "printing/print_dialog.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"

namespace print_test {

// What the main window tells printing, set by the test.
class StandInWindow : public CoverPrinterSource {
  public:
    int SelectedTemplate() const override { return m_selectedTemplate; }
    std::wstring CoverFileName() const override { return m_coverFileName; }
    int m_selectedTemplate = 0;
    std::wstring m_coverFileName;
};

class CountingHooks : public PrintWindowHooks {
  public:
    void ShowPrintAreaWarning() override { ++warnings; }
    void ReportPreviewFailure(const std::wstring& reason) override { failure = reason; }
    void ReportUnprintedPictures(const std::vector<std::wstring>& paths) override {
        unprinted.push_back(paths);
    }
    void ReportJobFailure(const std::vector<std::wstring>& paths,
                          const std::wstring& reason) override {
        jobFailures.push_back({paths, reason});
    }
    int warnings = 0;
    std::wstring failure;
    std::vector<std::vector<std::wstring>> unprinted;  // one entry per report
    struct JobFailure {
        std::vector<std::wstring> paths;
        std::wstring reason;
    };
    std::vector<JobFailure> jobFailures;
};

// A4 at 254 dpi, so that a tenth of a millimetre is one device unit; the
// printable area leaves 4 mm on each side.
inline platform::DeviceCaps FakeA4At254() {
    return {254, 254, 2100, 2970, 40, 40, 2020, 2890};
}

inline CoverTemplate MakeTemplate(double x, double y, double width, double height) {
    CoverTemplate t;
    t.X = x;
    t.Y = y;
    t.Width = width;
    t.Height = height;
    return t;
}

// A 24-bit picture whose rows take the colour `rowColor` gives them.
template <typename F>
CxImage MakePicture(int width, int height, F rowColor) {
    CxImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    for (int y = 0; y < height; ++y) {
        COLORREF c = rowColor(y);
        uint8_t* row = image.Row(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = platform::BlueOf(c);
            row[3 * x + 1] = platform::GreenOf(c);
            row[3 * x + 2] = platform::RedOf(c);
        }
    }
    return image;
}

inline CxImage SolidPicture(int width, int height, COLORREF color) {
    return MakePicture(width, height, [color](int) { return color; });
}

// `count` bytes of noise, the same each time: samples of a picture that
// does not compress.
inline std::string NoiseSamples(size_t count) {
    std::string samples(count, '\0');
    std::uint32_t state = 12345;
    for (char& c : samples) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return samples;
}

// While it lives, no file this process writes grows past `bytes`: a write
// beyond that fails as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
        const rlimit limit{bytes, before_.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*handler_)(int) = SIG_DFL;
};

// A program folder of the test's own while it lives, so that tests that
// save the template file beside the program never share it.
class OwnAppFolder {
  public:
    OwnAppFolder() {
        char name[] = "/tmp/plakato-print-XXXXXX";
        if (mkdtemp(name)) {
            folder_ = name;
            SetAppFolderForTest(platform::FromUtf8(folder_));
        }
    }
    ~OwnAppFolder() {
        SetAppFolderForTest(L"");
        if (!folder_.empty()) {
            unlink((folder_ + "/Plakato.dat").c_str());
            rmdir(folder_.c_str());
        }
    }
    OwnAppFolder(const OwnAppFolder&) = delete;
    OwnAppFolder& operator=(const OwnAppFolder&) = delete;

  private:
    std::string folder_;
};

// Resets the program-wide values the printing code reads. The print dialog
// is answered Cancel unless a test answers it otherwise, so that no test
// ever waits for a user.
class PrintingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TemplateList = CTemplateList{};
        OptCheckForPrintableArea = 0;
        OptDrawCutAndFoldLines = 0;
        OptDrawborder = 0;
        OptNrCoversPrinted = 0;
        SecondTemplateIndex = 0;
        CoverImagePath.clear();
        printer.m_printHooks = &hooks;
        AnswerPrintDialog(false);
    }
    void TearDown() override {
        ClearImage(CoverImage);
        ClearImage(SecondImage);
        GlobalPrintDialog.AnswerForTests(
            [](std::string&, platform::DeviceMode&) { return platform::kDialogCancel; });
    }

    // The print dialog as the previous job left it: on `queue` with the
    // printer's defaults. Each run of it gives OK or Cancel.
    void UseQueue(const std::string& queue, bool ok = true) {
        GlobalPrintDialog.HoldForTests(queue, platform::DeviceMode{});
        AnswerPrintDialog(ok);
    }
    void AnswerPrintDialog(bool ok) {
        GlobalPrintDialog.AnswerForTests([this, ok](std::string&, platform::DeviceMode&) {
            ++printDialogs;
            return ok ? platform::kDialogOk : platform::kDialogCancel;
        });
    }

    StandInWindow window;
    CoverPrinter printer{window};
    CountingHooks hooks;
    int printDialogs = 0;
};

}  // namespace print_test
