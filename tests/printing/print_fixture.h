// Shared pieces of the printing tests: a main window's printing half with
// a counted warning, templates made by the test, and fake printer pages.
#pragma once

#include <gtest/gtest.h>

#include "app/options.h"
#include "printing/main_dialog.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"

namespace print_test {

class CountingHooks : public PrintWindowHooks {
  public:
    void ShowPrintAreaWarning() override { ++warnings; }
    int warnings = 0;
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

// Resets the program-wide values the printing code reads.
class PrintingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TemplateList = CTemplateList{};
        OptCheckForPrintableArea = 0;
        OptDrawCutAndFoldLines = 0;
        OptDrawborder = 0;
        OptNrCoversPrinted = 0;
        SecondTemplateIndex = 0;
        dialog.m_printHooks = &hooks;
    }

    CMainDialog dialog;
    CountingHooks hooks;
};

}  // namespace print_test
