// The print job on the printer the user ends on in GTK's print dialog: the
// dialog opens on one printer, the user chooses another in it and prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "../platform/print/dialog_answer.h"
#include "../platform/print/print_test_support.h"
#include "image_fixtures.h"
#include "platform/text/codecs.h"
#include "print_fixture.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"
#include "tests/platform/files/temp_folder.h"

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
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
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

// Opened on a tray printer, printed on a plain one: what the tray printer
// taught is put back, and the saved template file stays as it was.
TEST_F(ChosenPrinterTest, AnotherPrinterPutsBackTheFirstPrintersTray) {
    CoverTemplate tray = MakeTemplate(6.5, 91.0, 118, 118);
    tray.Tray = 1;
    tray.Label = 1;
    tray.HoleSize = 41;
    TemplateList.m_templates = {tray, MakeTemplate(COORD_AUTO, 0, 120, 120)};
    window.m_selectedTemplate = 0;
    ASSERT_TRUE(WriteTemplateFile());
    const std::string before = ReadFile(TemplateFile());
    ASSERT_FALSE(before.empty());

    const std::string first = AddQueue("TrayE", "traye.ppd");
    const std::string second = AddQueue("Plain", "plain.ppd");
    GlobalPrintDialog.HoldForTests(first, platform::DeviceMode{});
    DialogAnswer answer(
        first, GTK_RESPONSE_OK,
        [&](GtkPrintUnixDialog* d) { EXPECT_TRUE(ChoosePrinter(d, second)); }, second);
    printer.OnPrint();
    ASSERT_TRUE(answer.answered());

    EXPECT_EQ(LastJob(first), 0);
    const int job = LastJob(second);
    ASSERT_GT(job, 0);
    EXPECT_EQ(FinishedJobAttributes(second, job)["media"], "A4");
    EXPECT_EQ(OptCurrentTray, L"G");
    EXPECT_EQ(TemplateList.m_templates[0].X, 6.5);
    EXPECT_EQ(TemplateList.m_templates[0].Y, 91.0);
    EXPECT_EQ(ReadFile(TemplateFile()), before);
}

// The sizes of a PDF's pages as pdfinfo gives them ("595 x 842").
std::vector<std::string> PageSizes(const std::string& pdf) {
    std::istringstream info(Run({"pdfinfo", "-f", "1", "-l", "100", pdf}));
    std::vector<std::string> sizes;
    for (std::string line; std::getline(info, line);) {
        const size_t at = line.find(" size: ");
        if (line.rfind("Page", 0) == 0 && at != std::string::npos)
            sizes.push_back(line.substr(line.find_first_not_of(' ', at + 6),
                                        line.find(" pts") - line.find_first_not_of(' ', at + 6)));
    }
    return sizes;
}

// A batch printed on an A4 printer chosen in its dialog: every page on that
// printer's A4, whether a Letter job on the other printer came before.
TEST_F(ChosenPrinterTest, ABatchGoesOutOnTheChosenPrintersPaper) {
    testing_support::TempFolder folder;
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
    window.m_selectedTemplate = 0;
    BatchUseFixedTemplate = 1;
    OptAutoRotate = 0;
    for (bool letterJobFirst : {true, false}) {
        SCOPED_TRACE(letterJobFirst);
        const std::string letter = AddQueue("Letter", "photo.ppd");
        const std::string a4 = AddQueue("A4", "plain.ppd");
        GlobalPrintDialog.HoldForTests(letter, platform::DeviceMode{});
        if (letterJobFirst) {
            DialogAnswer answer(letter, GTK_RESPONSE_OK);
            printer.OnPrint();
            ASSERT_TRUE(answer.answered());
            ASSERT_GT(LastJob(letter), 0);
            EXPECT_EQ(FinishedJobAttributes(letter, LastJob(letter))["media"], "Letter");
        }
        BatchImageList.clear();
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
            image_fixtures::DibSpec bmp;
            bmp.width = 1;
            bmp.height = 1;
            bmp.pixels = std::string(4, '\0');
            folder.WriteBytes(name, image_fixtures::BmpFile(bmp));
            BatchImageList.push_back(folder.Path(name));
        }
        DialogAnswer answer(
            letter, GTK_RESPONSE_OK,
            [&](GtkPrintUnixDialog* d) { EXPECT_TRUE(ChoosePrinter(d, a4)); }, a4);
        printer.OnBatchPrint([](int&) { return true; });
        ASSERT_TRUE(answer.answered());
        const int job = LastJob(a4);
        ASSERT_GT(job, 0);
        EXPECT_EQ(FinishedJobAttributes(a4, job)["media"], "A4");
        EXPECT_EQ(PageSizes(OutputPath(a4)),
                  (std::vector<std::string>{"595 x 842", "595 x 842", "595 x 842"}));
    }
    BatchImageList.clear();
}

}  // namespace
}  // namespace print_test
