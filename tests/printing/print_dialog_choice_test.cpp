// The print job on the printer the user ends on in GTK's print dialog: the
// dialog opens on one printer, the user chooses another in it and prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include "../platform/print/dialog_answer.h"
#include "../platform/print/print_test_support.h"
#include "platform/text/codecs.h"
#include "print_fixture.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"

namespace print_test {
namespace {

class ChosenPrinterTest : public PrintingTest {
  protected:
    void SetUp() override {
        PrintingTest::SetUp();
        ASSERT_TRUE(UsePrivateCupsd());
        if (!gtk_init_check(nullptr, nullptr))
            GTEST_SKIP() << "no display";
        FillDiscTrayTable();
        OptCurrentTray = L"G";
        OptMaskPrintJobName = 0;
        window.m_coverFileName = L"album-front.jpg";
        CoverImage = SolidPicture(60, 60, 0x000000);
        unlink(TemplateFile().c_str());
        GlobalPrintDialog.AnswerForTests({});  // GTK's own dialog
    }
    void TearDown() override {
        unlink(TemplateFile().c_str());
        PrintingTest::TearDown();
    }
    static std::string TemplateFile() { return platform::ToUtf8(UserTemplateFilePath()); }
    OwnAppFolder appFolder;
};

TEST_F(ChosenPrinterTest, TheJobGoesOutWithTheChosenPrintersOwnChoices) {
    CoverTemplate tray = MakeTemplate(6.5, 91.0, 118, 118);
    tray.Tray = 1;
    tray.Label = 1;
    tray.HoleSize = 41;
    CoverTemplate plain = MakeTemplate(COORD_AUTO, 0, 120, 120);
    plain.PaperSource = 7;  // automatic: "Auto" on the first, "AutoSelect" on the second
    struct Case {
        const char* name;
        CoverTemplate t;
        const char* secondPpd;
        std::map<std::string, std::string> job;
    } cases[] = {
        // From a Letter printer with tray G to one with tray E: its tray
        // paper, its tray and disc media, its tray letter.
        {"tray",
         tray,
         "traye.ppd",
         {{"media", "DiscTrayE"}, {"media-source", "DiscTray"}, {"media-type", "DiscLabel"}}},
        // From a Letter printer to an A4 one that has Letter too: its own paper, and the template's
        // paper source as that printer names it.
        {"plain", plain, "office.ppd", {{"media", "A4"}, {"media-source", "AutoSelect"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = AddQueue("First", "photo.ppd");
        const std::string second = AddQueue("Second", c.secondPpd);
        GlobalPrintDialog.HoldForTests(first, platform::DeviceMode{});
        TemplateList.m_templates = {c.t};
        window.m_selectedTemplate = 0;
        DialogAnswer answer(
            first, GTK_RESPONSE_OK,
            [&](GtkPrintUnixDialog* d) { EXPECT_TRUE(ChoosePrinter(d, second)); }, second);
        printer.OnPrint();
        ASSERT_TRUE(answer.answered());

        EXPECT_EQ(LastJob(first), 0);
        const int job = LastJob(second);
        ASSERT_GT(job, 0);
        auto attributes = FinishedJobAttributes(second, job);
        for (const auto& [name, value] : c.job)
            EXPECT_EQ(attributes[name], value) << name;
    }
    // The tray letter was learnt from the chosen printer.
    EXPECT_EQ(OptCurrentTray, L"E");
    EXPECT_EQ(DiscTrayPaperName, L"Disc Tray E (CD/DVD)");
}

}  // namespace
}  // namespace print_test
