/*
 * Tests how the cover printer fills a device mode from the selected template and a printer's
 * papers, and how whole print jobs on the private cupsd turn out. DeviceModeTest calls
 * PrepareDeviceMode directly on printers read from PPD files. It checks the paper, source and
 * media type written, the remembered tray letter and tray paper name, and whether disc-tray
 * templates move and the template file is saved, which happens only after KeepTrayLetter.
 * PrintJobTest builds on it: a test adds a queue, points the held dialog at it with UseQueue and
 * calls OnPrint. It then reads the finished job's IPP attributes, renders its PDF output, or
 * checks the failure reports and the printed-cover count.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../platform/print/print_test_support.h"
#include "config/language_table.h"
#include "controls/message_box.h"
#include "image_fixtures.h"
#include "platform/text/codecs.h"
#include "platform/ui/offscreen_host.h"
#include "print_fixture.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"
#include "tests/platform/files/temp_folder.h"
#include "tests/support/closed_port.h"

namespace print_test {
namespace {

// Each test starts from tray letter G with no tray paper name known, so a test can tell from these
// two globals whether preparing learnt anything.
class DeviceModeTest : public PrintingTest {
  protected:
    void SetUp() override {
        PrintingTest::SetUp();
        FillDiscTrayTable();
        OptCurrentTray = L"G";
        DiscTrayPaperName.clear();
    }
    // Makes `t` the only template and selects it, then prepares for the photo printer. `mode` is
    // taken and returned by value, so a caller can feed one result into the next call as a
    // following job would.
    platform::DeviceMode Prepare(const CoverTemplate& t, platform::DeviceMode mode = {}) {
        TemplateList.m_templates = {t};
        window.m_selectedTemplate = 0;
        printer.PrepareDeviceMode(photo, mode);
        return mode;
    }
    // Tray and Label set mark this as a disc-tray label template, placed at (6.5, 91.0), 118
    // square with hole size 41; tests compare X and Y against this place to see whether a tray
    // letter moved it.
    CoverTemplate TrayTemplate() {
        CoverTemplate t = MakeTemplate(6.5, 91.0, 118, 118);
        t.Tray = 1;
        t.Label = 1;
        t.HoleSize = 41;
        return t;
    }

    // The photo printer's tray paper is CDTrayG, the same letter as the G each test starts with,
    // so preparing for it moves no template.
    platform::Printer photo = PpdPrinter("photo.ppd");
    // Template file saves land in this test's own program folder.
    OwnAppFolder appFolder;
};

// The template's source 15 and quality -4 pass straight into the mode, MediaType -1 leaves the
// media type unset, and a plain template sets no paper.
TEST_F(DeviceModeTest, WritesTheTemplatesPrinterSettings) {
    CoverTemplate t = MakeTemplate(COORD_AUTO, 0, 120, 120);
    t.PaperSource = 15;
    t.MediaType = -1;
    t.PrintQuality = -4;
    platform::DeviceMode mode = Prepare(t);
    EXPECT_EQ(mode.defaultSource, 15);
    EXPECT_EQ(mode.mediaType, std::nullopt);
    EXPECT_EQ(mode.printQuality, -4);
    EXPECT_EQ(mode.orientation, platform::kOrientationPortrait);
    EXPECT_EQ(mode.paper, std::nullopt);
}

// The tray template on the photo printer gets the tray paper, disc source and disc media; the
// learnt letter equals the current G, so X stays 6.5.
TEST_F(DeviceModeTest, DiscTrayTemplateTakesTheTrayPaper) {
    platform::DeviceMode mode = Prepare(TrayTemplate());
    EXPECT_EQ(mode.paper, "CDTrayG");
    EXPECT_EQ(mode.defaultSource, platform::kSourceDiscTray);
    EXPECT_EQ(mode.mediaType, platform::kMediaDiscTray);
    EXPECT_EQ(DiscTrayPaperName, L"CD-R tray G");
    EXPECT_EQ(OptCurrentTray, L"G");
    EXPECT_EQ(TemplateList.m_templates[0].X, 6.5);
}

TEST_F(DeviceModeTest, PlainCoverAfterATrayJobLeavesTheTray) {
    platform::DeviceMode mode = Prepare(TrayTemplate());
    // The tray job's mode is passed on: the plain template must take out the tray paper, source
    // and media it had put in.
    mode = Prepare(MakeTemplate(COORD_AUTO, 0, 120, 120), mode);
    EXPECT_EQ(mode.paper, std::nullopt);
    EXPECT_EQ(mode.defaultSource, std::nullopt);
    EXPECT_EQ(mode.mediaType, std::nullopt);

    // The user's own choices carry over from job to job.
    platform::DeviceMode chosen;
    chosen.paper = "Letter";
    chosen.defaultSource = 14;
    chosen.mediaType = 3;
    mode = Prepare(MakeTemplate(COORD_AUTO, 0, 120, 120), chosen);
    EXPECT_EQ(mode.paper, "Letter");
    EXPECT_EQ(mode.defaultSource, 14);
    EXPECT_EQ(mode.mediaType, 3);
}

// plain.ppd has no tray paper, so FindDiscTrayPaper gives -1 and the paper, letter, tray name and
// template place all stay as they were; the selected index is the fixture's default 0.
TEST_F(DeviceModeTest, PrinterWithoutTrayPaperLearnsNothing) {
    platform::Printer plain = PpdPrinter("plain.ppd");
    DiscTrayPaperName = L"CD-R tray B";
    OptCurrentTray = L"E";
    TemplateList.m_templates = {TrayTemplate()};
    platform::DeviceMode mode;
    mode.paper = "Letter";
    printer.PrepareDeviceMode(plain, mode);
    EXPECT_EQ(mode.paper, "Letter");
    EXPECT_EQ(OptCurrentTray, L"E");
    EXPECT_EQ(DiscTrayPaperName, L"CD-R tray B");
    EXPECT_EQ(TemplateList.m_templates[0].X, 6.5);
    EXPECT_EQ(::FindDiscTrayPaper(plain), -1);
}

// The tray letter comes from the word "tray" in the paper's name, not from
// its last character; every disc-tray template moves with it, saved once.
TEST_F(DeviceModeTest, TrayPaperNamedWithMoreAfterTheLetter) {
    const std::string file = platform::ToUtf8(UserTemplateFilePath());
    // Removed first so the access checks below tell whether this test itself saved the file.
    unlink(file.c_str());
    platform::Printer trayE = PpdPrinter("traye.ppd");
    CoverTemplate other = TrayTemplate();
    other.Name = L"Second tray label";
    other.X = 1;
    other.Y = 2;
    other.Width = 120;
    CoverTemplate plain = MakeTemplate(3, 4, 120, 120);
    TemplateList.m_templates = {TrayTemplate(), plain, other};
    window.m_selectedTemplate = 0;
    platform::DeviceMode mode;
    // traye.ppd names its tray paper "Disc Tray E (CD/DVD)", so the letter is E even though the
    // name does not end with it.
    printer.PrepareDeviceMode(trayE, mode);
    // Saved only once the job is sure to go to that printer.
    EXPECT_EQ(access(file.c_str(), F_OK), -1);
    // KeepTrayLetter is the step that saves; after it the file checked at 529 exists.
    EXPECT_TRUE(printer.KeepTrayLetter());

    EXPECT_EQ(mode.paper, "DiscTrayE");
    EXPECT_EQ(DiscTrayPaperName, L"Disc Tray E (CD/DVD)");
    EXPECT_EQ(OptCurrentTray, L"E");
    // Templates 0 and 2 are both tray templates and move to E's place (25.6, 113.9); template 2
    // keeps width 120, so only the position changes, and the plain template 1 stays at X 3.
    for (int i : {0, 2}) {
        EXPECT_EQ(TemplateList.m_templates[i].X, 25.6);
        EXPECT_EQ(TemplateList.m_templates[i].Y, 113.9);
    }
    EXPECT_EQ(TemplateList.m_templates[2].Width, 120);
    EXPECT_EQ(TemplateList.m_templates[1].X, 3);

    // The saved file holds both templates at their new place.
    CTemplateList saved;
    ASSERT_TRUE(ReadTemplateFile(UserTemplateFilePath(), saved));
    ASSERT_EQ(saved.m_templates.size(), 3u);
    EXPECT_EQ(saved.m_templates[0].X, 25.6);
    EXPECT_EQ(saved.m_templates[2].Y, 113.9);
    EXPECT_EQ(saved.m_templates[1].X, 3);
    unlink(file.c_str());

    // The same letter again: nothing moves, nothing is saved.
    TemplateList.m_templates[0].X = 7;
    printer.PrepareDeviceMode(trayE, mode);
    EXPECT_TRUE(printer.KeepTrayLetter());
    EXPECT_EQ(TemplateList.m_templates[0].X, 7);
    EXPECT_EQ(access(file.c_str(), F_OK), -1);
}

// Prepared for one printer, then for another (the user's choice in the
// dialog): the first printer's letter and places are put back.
TEST_F(DeviceModeTest, AnotherPrinterPutsBackWhatTheFirstTaught) {
    const std::string file = platform::ToUtf8(UserTemplateFilePath());
    unlink(file.c_str());
    const platform::Printer trayE = PpdPrinter("traye.ppd", "TrayE");
    const platform::Printer trayJ = PpdPrinter("trayj.ppd", "TrayJ");
    const platform::Printer plain = PpdPrinter("plain.ppd", "Plain");
    // Each case gives the printer chosen second, and the letter, place and tray name expected
    // after it, and whether the file is saved.
    struct Case {
        const platform::Printer* second;
        const wchar_t* tray;
        double x, y;
        const wchar_t* paperName;
        bool saved;
    } cases[] = {
        {&plain, L"G", 10, 20, L"before", false},
        {&trayJ, L"J", 6.1, 60.9, L"Disc tray J", true},
        {&trayE, L"E", 25.6, 113.9, L"Disc Tray E (CD/DVD)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second->name);
        // Reset each round, since the previous case left its own letter, name and places.
        OptCurrentTray = L"G";
        DiscTrayPaperName = L"before";
        CoverTemplate t = TrayTemplate();
        t.X = 10;
        t.Y = 20;
        TemplateList.m_templates = {t, MakeTemplate(3, 4, 120, 120)};
        window.m_selectedTemplate = 0;
        platform::DeviceMode mode;
        // The first prepare always learns E and moves template 0 from (10, 20) to E's place; the
        // second printer then decides the outcome: plain puts back G, (10, 20) and "before" and
        // saves nothing, J moves to (6.1, 60.9).
        printer.PrepareDeviceMode(trayE, mode);
        EXPECT_EQ(OptCurrentTray, L"E");
        platform::DeviceMode other;
        printer.PrepareDeviceMode(*c.second, other);
        EXPECT_TRUE(printer.KeepTrayLetter());
        EXPECT_EQ(OptCurrentTray, c.tray);
        EXPECT_EQ(DiscTrayPaperName, c.paperName);
        EXPECT_EQ(TemplateList.m_templates[0].X, c.x);
        EXPECT_EQ(TemplateList.m_templates[0].Y, c.y);
        EXPECT_EQ(TemplateList.m_templates[1].X, 3);
        EXPECT_EQ(access(file.c_str(), F_OK), c.saved ? 0 : -1);
        // Removed so the next case's access check starts with no file.
        unlink(file.c_str());
    }
}

// traynoletter.ppd has a tray paper with no letter in its name: it becomes the job's paper and
// name, but letter J and the place (10, 20) stay and nothing is saved.
TEST_F(DeviceModeTest, TrayPaperWithoutALetterTeachesNothing) {
    const std::string file = platform::ToUtf8(UserTemplateFilePath());
    unlink(file.c_str());
    OptCurrentTray = L"J";
    CoverTemplate t = TrayTemplate();
    t.X = 10;
    t.Y = 20;
    TemplateList.m_templates = {t};
    platform::DeviceMode mode;
    printer.PrepareDeviceMode(PpdPrinter("traynoletter.ppd"), mode);

    // The tray paper is still the job's paper.
    EXPECT_EQ(mode.paper, "DiscTray");
    EXPECT_EQ(mode.defaultSource, platform::kSourceDiscTray);
    EXPECT_EQ(DiscTrayPaperName, L"Disc tray (CD/DVD)");
    EXPECT_EQ(OptCurrentTray, L"J");
    EXPECT_EQ(TemplateList.m_templates[0].X, 10);
    EXPECT_EQ(TemplateList.m_templates[0].Y, 20);
    EXPECT_EQ(access(file.c_str(), F_OK), -1);
}

// SetUp leaves TemplateList empty, so index 3 selects nothing and the mode must come back equal to
// a default one.
TEST_F(DeviceModeTest, IndexOutsideTheListChangesNothing) {
    platform::DeviceMode mode;
    window.m_selectedTemplate = 3;
    printer.PrepareDeviceMode(photo, mode);
    EXPECT_EQ(mode, platform::DeviceMode{});
}

// With over 50 papers the tray paper is still found; the returned number indexes `papers` and the
// learnt name is that paper's name.
TEST_F(DeviceModeTest, FindsTheFirstTrayPaperOfAPrinterWithManyPapers) {
    platform::Printer many = PpdPrinter("many.ppd");
    ASSERT_GT(many.papers.size(), 50u);
    int number = ::FindDiscTrayPaper(many);
    ASSERT_GE(number, 0);
    EXPECT_EQ(DiscTrayPaperName, many.papers[number].name);
}

// Printing to the private cupsd: each test on queues of its own.
class PrintJobTest : public DeviceModeTest {
  protected:
    // Every job test needs the private cupsd; masking is off so job names show the cover file, and
    // OptPrintJobName is the name MasksTheJobName expects.
    void SetUp() override {
        DeviceModeTest::SetUp();
        ASSERT_TRUE(UsePrivateCupsd());
        OptMaskPrintJobName = 0;
        OptPrintJobName = L"Microsoft Word - Document1";
        window.m_coverFileName = L"album-front.jpg";
        CoverImage = SolidPicture(60, 60, 0x000000);
    }
    // The mode the dialog holds for the next job; editing it before OnPrint stands in for the
    // user's own choices in the dialog.
    platform::DeviceMode& HeldMode() { return *GlobalPrintDialog.GetDevMode(); }
};

TEST_F(PrintJobTest, PrintsAPlainCoverWithTheTemplatesSettings) {
    std::string queue = AddQueue("Plain", "photo.ppd");
    UseQueue(queue);
    // The user's Letter; the template's source 14, media 3 and quality -4 come out in IPP terms on
    // photo.ppd as Cassette, Glossy and high.
    HeldMode().paper = "Letter";
    CoverTemplate t = MakeTemplate(COORD_AUTO, 0, 120, 120);
    t.PaperSource = 14;
    t.MediaType = 3;
    t.PrintQuality = -4;
    TemplateList.m_templates = {t};
    printer.OnPrint();

    int job = LastJob(queue);
    ASSERT_GT(job, 0);
    auto attributes = FinishedJobAttributes(queue, job);
    EXPECT_EQ(attributes["job-name"], "Plakato - album-front.jpg");
    EXPECT_EQ(attributes["job-state"], "completed");
    EXPECT_EQ(attributes["media"], "Letter");
    EXPECT_EQ(attributes["media-source"], "Cassette");
    EXPECT_EQ(attributes["media-type"], "Glossy");
    EXPECT_EQ(attributes["print-quality"], "high");
    EXPECT_EQ(attributes["orientation-requested"], "portrait");
    EXPECT_EQ(OptNrCoversPrinted, 1);
    EXPECT_FALSE(printer.m_printAreaWarned);

    std::string pdf = OutputPath(queue);
    // 612 x 792 points is Letter, the paper chosen at 641.
    EXPECT_NE(print_test::Run({"pdfinfo", pdf}).find("612 x 792 pts"), std::string::npos);
    GrayPixels page = RenderPdf600(pdf);
    // Letter at 600 dpi: 8.5 × 600 = 5100 by 11 × 600 = 6600 dots.
    ASSERT_EQ(page.width, 5100);
    ASSERT_EQ(page.height, 6600);
    auto at = [&](int x, int y) { return page.At(x, y); };
    // The cover: 2834 dots square at (1133, 233), clipped to the printable
    // area, which begins 300 dots from the top.
    EXPECT_LT(at(1140, 310), 64);
    // 120 mm at 600 dpi is 2834 dots, and (5100 − 2834) / 2 = 1133; y 290 lies above the printable
    // edge at 300, so it stays white.
    EXPECT_GT(at(1140, 290), 192);
    // The cover ends near 1133 + 2834 = 3967 across and 233 + 2834 = 3067 down, so (3960, 3060) is
    // just inside and 1120, 3980 and 3080 just outside.
    EXPECT_LT(at(3960, 3060), 64);
    EXPECT_GT(at(1120, 1650), 192);
    EXPECT_GT(at(3980, 1650), 192);
    EXPECT_GT(at(2550, 3080), 192);
}

TEST_F(PrintJobTest, TheCoverIsStretchedWithoutSmoothing) {
    // Four flat quadrants of 64 x 48 pixels on a cover of 120 mm: across a
    // boundary there are the two greys and nothing between them.
    CoverImage = MakePicture(64, 48, [](int y) { return y < 24 ? 0x303030u : 0xC0C0C0u; });
    // Columns 32 to 63 are overwritten: 0x90 above row 24 and 0x60 below, beside 0x30 and 0xC0 on
    // the left.
    for (int y = 0; y < 48; ++y)
        for (int x = 32; x < 64; ++x)
            CoverImage.Row(y)[3 * x] = CoverImage.Row(y)[3 * x + 1] = CoverImage.Row(y)[3 * x + 2] =
                y < 24 ? 0x90 : 0x60;
    std::string queue = AddQueue("Sharp", "plain.ppd");
    UseQueue(queue);
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
    printer.OnPrint();
    ASSERT_GT(LastJob(queue), 0);
    FinishedJobAttributes(queue, LastJob(queue));
    const std::string pdf = OutputPath(queue);
    const std::vector<PdfImage> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    // The single image must be neither reported as interpolated by pdfimages nor carry
    // /Interpolate true in its own object.
    EXPECT_FALSE(images[0].interpolated);
    EXPECT_EQ(print_test::Run({"qpdf", "--show-object", std::to_string(images[0].object), pdf})
                  .find("/Interpolate true"),
              std::string::npos);

    // Down the cover's left half and across its upper half at 600 dpi,
    // within the cover: 2834 dots square, centred in the page's upper half.
    GrayPixels page = RenderPdf600(pdf);
    ASSERT_GT(page.width, 0);
    // Centre across, and a quarter of the height down, which is the centre of the page's upper
    // half.
    const int centreX = page.width / 2;
    const int centreY = page.height / 4;
    std::set<int> down, across;
    // ±1300 dots stays inside the cover's half-width of 1417; x = centre − 700 lies in the left
    // half, so this line crosses only the 0x30/0xC0 boundary, and the line at y = centre − 700
    // crosses only 0x30/0x90.
    for (int y = centreY - 1300; y < centreY + 1300; ++y)
        down.insert(page.At(centreX - 700, y));
    for (int x = centreX - 1300; x < centreX + 1300; ++x)
        across.insert(page.At(x, centreY - 700));
    // Exactly two values each way means no smoothed greys between the quadrants.
    EXPECT_EQ(down.size(), 2u);
    EXPECT_EQ(across.size(), 2u);
}

TEST_F(PrintJobTest, AJobThatDoesNotReachThePrinterIsToldAndNotCounted) {
    // A picture whose bytes go into the document only when it is finished.
    testing_support::TempFolder folder;
    // 300 × 300 noise does not compress, so the document outgrows the 64 KiB limit of the first
    // case.
    folder.WriteBytes("album-front.jpg",
                      image_fixtures::Jpeg(300, 300, 3, NoiseSamples(300 * 300 * 3)));
    CoverImagePath = folder.Path("album-front.jpg");
    ASSERT_TRUE(ReadImageFile(CoverImage, CoverImagePath, 3));
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
    struct Case {
        const char* what;
        bool fullDisk;  // the document cannot be finished
        bool rejects;   // the printer does not take it
        const char* reason;
    };
    const Case cases[] = {
        {"a file-size limit", true, false, "cannot write the printed pages: File too large"},
        {"a printer that takes no jobs", false, true, "cannot create the print job on "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.jobFailures.clear();
        std::string queue = AddQueue("Unfinished", "plain.ppd");
        UseQueue(queue);
        if (c.rejects) {
            int status = -1;
            // cupsreject makes the queue refuse new jobs.
            print_test::Run({"cupsreject", queue}, &status);
            ASSERT_EQ(status, 0);
        }
        {
            // The limit lives only in this block, so it is lifted again before the checks below
            // write anything.
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace(64 * 1024);
            printer.OnPrint();
        }
        EXPECT_EQ(JobCount(queue), 0);
        // One report per failed job, naming the cover's path; the count of printed covers stays 0.
        ASSERT_EQ(hooks.jobFailures.size(), 1u);
        EXPECT_EQ(hooks.jobFailures[0].paths, std::vector<std::wstring>{CoverImagePath});
        // A prefix test: rfind at position 0 returns 0 only when the reason starts with the
        // expected text; the second reason goes on with the queue's name.
        EXPECT_EQ(hooks.jobFailures[0].reason.rfind(platform::FromUtf8(c.reason), 0), 0u)
            << platform::ToUtf8(hooks.jobFailures[0].reason);
        EXPECT_EQ(OptNrCoversPrinted, 0);
    }

    // The same cover on a printer that takes it is counted.
    hooks.jobFailures.clear();
    std::string queue = AddQueue("Finished", "plain.ppd");
    UseQueue(queue);
    printer.OnPrint();
    ASSERT_GT(LastJob(queue), 0);
    EXPECT_TRUE(hooks.jobFailures.empty());
    EXPECT_EQ(OptNrCoversPrinted, 1);
}

TEST_F(PrintJobTest, TheBoxOfAJobThatCannotBeSentNamesThePictureAndTheServer) {
    // Hooks are null, so the program shows its own message box, here inside an offscreen 1280 ×
    // 1024 host at 96 dpi.
    platform::OffscreenHost host{{1280, 1024}, 96};
    printer.m_printHooks = nullptr;  // the program's own box
    testing_support::TempFolder folder;
    folder.WriteBytes("big.jpg", image_fixtures::Jpeg(64, 64, 3, NoiseSamples(64 * 64 * 3)));
    CoverImagePath = folder.Path("big.jpg");
    window.m_coverFileName = L"big.jpg";
    ASSERT_TRUE(ReadImageFile(CoverImage, CoverImagePath, 3));
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
    const std::string queue = AddQueue("Unreachable", "plain.ppd");
    UseQueue(queue);

    // The server goes away once the job has begun, for every thread.
    const std::string gone = "127.0.0.1:" + std::to_string(test_support::ClosedPort());
    // Called with true once the job has begun: the environment and cupsSetServer both point at the
    // closed port.
    printer.m_showPrinting = [&gone](bool printing) {
        if (printing) {
            setenv("CUPS_SERVER", gone.c_str(), 1);
            cupsSetServer(gone.c_str());
        }
    };
    std::vector<std::pair<std::wstring, std::wstring>> boxes;
    // Each modal box shown records its title and message and is closed with Return, so the print
    // call never waits.
    host.ScriptModal([&](platform::Window& box) {
        auto& shown = static_cast<CModernUIMessageBox&>(box);
        boxes.emplace_back(shown.m_title, shown.m_message);
        host.Key(box, platform::kKeyReturn);
    });
    printer.OnPrint();
    // Back to the private cupsd for the checks and the tests that follow.
    ASSERT_TRUE(UsePrivateCupsd());

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, GetText(kUnprintedPicturesText));
    EXPECT_EQ(boxes[0].second,
              L"big.jpg\ncannot reach the print server at " + platform::FromUtf8(gone));
    EXPECT_EQ(JobCount(queue), 0);
    EXPECT_EQ(OptNrCoversPrinted, 0);
}

// The cover file replaced after its page was drawn, before its bytes are
// copied into the document: the job fails with the box naming the picture,
// and nothing reaches the printer.
TEST_F(PrintJobTest, ACoverFileChangedBeforeItsBytesAreCopiedFailsTheJob) {
    testing_support::TempFolder folder;
    // PLAKATO_TEST_HOLD_PRINT names this path: the job creates it with ".held" added once the page
    // is drawn, then waits for the plain path to appear.
    const std::string gate = folder.NativePath("release");
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
    for (const bool renamed : {true, false}) {
        SCOPED_TRACE(renamed ? "a new file renamed over it" : "rewritten in place");
        hooks.jobFailures.clear();
        // Files from the previous round are removed so the wait does not end at once and the job
        // is held again.
        unlink(gate.c_str());
        unlink((gate + ".held").c_str());
        folder.WriteBytes("album-front.jpg",
                          image_fixtures::Jpeg(64, 32, 3, std::string(64 * 32 * 3, '\x30')));
        CoverImagePath = folder.Path("album-front.jpg");
        ASSERT_TRUE(ReadImageFile(CoverImage, CoverImagePath, 3));
        const std::string queue = AddQueue("Replaced", "plain.ppd");
        UseQueue(queue);

        ASSERT_EQ(setenv("PLAKATO_TEST_HOLD_PRINT", gate.c_str(), 1), 0);
        std::thread changer([&] {
            // Generous: a loaded machine takes its time to draw the page.
            for (int i = 0; i < 12000 && access((gate + ".held").c_str(), F_OK) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // A picture of another size and grey, so the bytes on disk no longer match what was
            // read at 819.
            const std::string after =
                image_fixtures::Jpeg(200, 300, 3, std::string(200 * 300 * 3, '\xA0'));
            if (renamed) {
                folder.WriteBytes("new.jpg", after);
                std::rename(folder.NativePath("new.jpg").c_str(),
                            folder.NativePath("album-front.jpg").c_str());
            } else {
                folder.WriteBytes("album-front.jpg", after);
            }
            folder.WriteBytes("release", "");
        });
        printer.OnPrint();
        changer.join();
        // Unset so later jobs in this process are not held.
        unsetenv("PLAKATO_TEST_HOLD_PRINT");

        EXPECT_EQ(JobCount(queue), 0);
        ASSERT_EQ(hooks.jobFailures.size(), 1u);
        EXPECT_EQ(hooks.jobFailures[0].paths, std::vector<std::wstring>{CoverImagePath});
        // The exact reason, the same whether the file was renamed over or rewritten in place.
        EXPECT_EQ(hooks.jobFailures[0].reason,
                  L"a picture could not be read again as it was when it was opened");
        EXPECT_EQ(OptNrCoversPrinted, 0);
    }
}

// With masking on, the job name is OptPrintJobName from SetUp, not one built from the cover file.
TEST_F(PrintJobTest, MasksTheJobName) {
    std::string queue = AddQueue("Masked", "plain.ppd");
    UseQueue(queue);
    OptMaskPrintJobName = 1;
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
    printer.OnPrint();
    int job = LastJob(queue);
    ASSERT_GT(job, 0);
    EXPECT_EQ(FinishedJobAttributes(queue, job)["job-name"], "Microsoft Word - Document1");
}

TEST_F(PrintJobTest, CancelPrintsNothingAndKeepsTheDeviceMode) {
    std::string queue = AddQueue("Cancel", "photo.ppd");
    // The dialog answers Cancel: no job and no count, yet the held mode keeps the CDTrayG paper
    // prepared for the tray template.
    UseQueue(queue, false);
    CoverTemplate t = TrayTemplate();
    TemplateList.m_templates = {t};
    printer.OnPrint();
    EXPECT_EQ(JobCount(queue), 0);
    EXPECT_EQ(OptNrCoversPrinted, 0);
    EXPECT_EQ(HeldMode().paper, "CDTrayG");
}

TEST_F(PrintJobTest, DiscTrayPrintLearnsTheTrayLetter) {
    std::wstring file = UserTemplateFilePath();
    // Removed so the first job's check can show that nothing was saved.
    unlink(platform::ToUtf8(file).c_str());

    // The letter the printer reports is the one remembered: nothing moves.
    std::string photo = AddQueue("TrayG", "photo.ppd");
    UseQueue(photo);
    CoverTemplate t = TrayTemplate();
    t.X = 10;
    t.Y = 20;
    TemplateList.m_templates = {t};
    // Photo's tray paper is letter G, the one already remembered, so X stays 10 and no file
    // appears.
    printer.OnPrint();
    EXPECT_EQ(TemplateList.m_templates[0].X, 10);
    EXPECT_EQ(access(platform::ToUtf8(file).c_str(), F_OK), -1);
    int job = LastJob(photo);
    ASSERT_GT(job, 0);
    auto attributes = FinishedJobAttributes(photo, job);
    EXPECT_EQ(attributes["media"], "CDTrayG");
    EXPECT_EQ(attributes["media-source"], "CDTray");
    EXPECT_EQ(attributes["media-type"], "CDDVD");

    // A "Disc tray J" printer: the template moves to the J family's place.
    std::string trayJ = AddQueue("TrayJ", "trayj.ppd");
    UseQueue(trayJ);
    // trayj.ppd's "Disc tray J" moves the template to J's place and saves the file; its size and
    // hole stay as they were.
    printer.OnPrint();
    EXPECT_EQ(OptCurrentTray, L"J");
    EXPECT_EQ(DiscTrayPaperName, L"Disc tray J");
    const CoverTemplate& moved = TemplateList.m_templates[0];
    EXPECT_EQ(moved.X, 6.1);
    EXPECT_EQ(moved.Y, 60.9);
    EXPECT_EQ(moved.Width, 118);
    EXPECT_EQ(moved.HoleSize, 41);
    EXPECT_EQ(access(platform::ToUtf8(file).c_str(), F_OK), 0);
    // Removed so the saved file does not carry into other tests.
    unlink(platform::ToUtf8(file).c_str());
    job = LastJob(trayJ);
    ASSERT_GT(job, 0);
    attributes = FinishedJobAttributes(trayJ, job);
    EXPECT_EQ(attributes["media"], "DiscTrayJ");
    EXPECT_EQ(attributes["media-source"], "DiscTray");
    EXPECT_EQ(attributes["media-type"], "DiscLabel");
}

}  // namespace
}  // namespace print_test
