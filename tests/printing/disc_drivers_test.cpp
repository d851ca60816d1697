// Disc labels on the printers Debian's drivers describe: Gutenprint prints a
// disc as a page of its own, from its disc slot; Epson's ESC/P-R has only a
// disc media type, allowed on the borderless A4 page. Printed through the
// private cupsd on queues made from the drivers' own PPDs.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <vector>

#include "../platform/print/dialog_answer.h"
#include "../platform/print/print_test_support.h"
#include "disc_measure.h"
#include "platform/print/constraints.h"
#include "platform/print/disc_pages.h"
#include "platform/text/codecs.h"
#include "print_fixture.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace print_test {
namespace {

// Driver names from which DriverPrinter and DriverPpdPath build printers and PPD paths.
const char kR300[] = "gutenprint-escp2-r300";
const char kIp4200[] = "gutenprint-bjc-PIXMA-iP4200";
const char kArtisan[] = "escpr-Artisan_730";
const char kP50[] = "gutenprint-escp2-p50";

// The number of constraints the options break on the PPD, as libcups
// itself counts them.
int PpdConflicts(const std::string& ppdPath, const std::map<std::string, std::string>& options) {
    // Opened fresh on every call and closed before returning, so marks from one check never carry
    // into the next.
    ppd_file_t* ppd = ppdOpenFile(ppdPath.c_str());
    EXPECT_TRUE(ppd) << ppdPath;
    // -1 can never equal an expected 0, so a missing PPD fails a conflict check as well as the
    // EXPECT above.
    if (!ppd)
        return -1;
    cups_option_t* list = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
    // Defaults are marked first so that options absent from the job are checked at the PPD's
    // defaults, as a printed job would use them.
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, count, list);
    // ppdConflicts returns how many marked options break a UIConstraint, so 0 means a consistent
    // set.
    int conflicts = ppdConflicts(ppd);
    cupsFreeOptions(count, list);
    ppdClose(ppd);
    return conflicts;
}

class DiscDriverTest : public PrintingTest {
  protected:
    // Each test starts with the tray table filled, tray letter G and no tray paper name. Tests can
    // then see whether printing changed the letter or learnt a paper.
    void SetUp() override {
        PrintingTest::SetUp();
        FillDiscTrayTable();
        OptCurrentTray = L"G";
        DiscTrayPaperName.clear();
    }

    // A disc label for the tray, at the G family's place.
    static CoverTemplate DiscTemplate(double size = 110, double hole = 41) {
        // The label sits at 6.5 mm from the left and 91 mm from the top, a place the tests later
        // expect to find unchanged or measured on the page.
        CoverTemplate t = MakeTemplate(6.5, 91.0, size, size);
        t.Tray = 1;
        t.Label = 1;
        t.HoleSize = hole;
        return t;
    }
    // Makes `t` the only and selected template, then returns the mode as PrepareDeviceMode left
    // it, starting from `mode`.
    platform::DeviceMode Prepare(const platform::Printer& p, const CoverTemplate& t,
                                 platform::DeviceMode mode = {}) {
        TemplateList.m_templates = {t};
        window.m_selectedTemplate = 0;
        printer.PrepareDeviceMode(p, mode);
        return mode;
    }
    // A choice that is not found reads as "", which is what a case with no slot or media expects.
    static std::string Keyword(const platform::PrinterChoice* c) { return c ? c->keyword : ""; }
    // The user template file existing after a job would mean the job moved a template and saved
    // it.
    static bool TemplateFileSaved() {
        return access(platform::ToUtf8(UserTemplateFilePath()).c_str(), F_OK) == 0;
    }

    OwnAppFolder appFolder;
};

TEST_F(DiscDriverTest, EachPrinterHasItsWayToTheDisc) {
    struct Case {
        platform::Printer printer;
        DiscWay way;
    };
    // PPDs with a tray paper reach the disc by that paper. Gutenprint's drivers reach it by a disc
    // page, Epson's ESC/P-R by a disc media type, and the plain PPD has no way.
    const Case cases[] = {
        {PpdPrinter("photo.ppd"), DiscWay::TrayPaper},
        {PpdPrinter("trayj.ppd"), DiscWay::TrayPaper},
        {DriverPrinter(kR300), DiscWay::DiscPage},
        {DriverPrinter(kIp4200), DiscWay::DiscPage},
        {DriverPrinter(kArtisan), DiscWay::DiscMedia},
        {PpdPrinter("plain.ppd"), DiscWay::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer.name);
        EXPECT_EQ(DiscWayOf(c.printer), c.way);
    }
}

TEST_F(DiscDriverTest, DeviceModeForEachDriver) {
    struct Case {
        const char* ppd;
        std::string paper, slot, media;
    };
    const Case cases[] = {
        {kR300, "CD5Inch", "CD", ""},
        {kIp4200, "CD5Inch", "CD", "CD"},
        {kArtisan, "TA4", "", "CDDVD_HIGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppd);
        // A tray letter other than G, so any change made by preparing the mode would show.
        OptCurrentTray = L"E";
        platform::Printer p = DriverPrinter(c.ppd);
        platform::DeviceMode start;
        // An A4 left over from an earlier job must be replaced by the driver's disc paper.
        start.paper = "A4";  // as the user's last job left it
        platform::DeviceMode mode = Prepare(p, DiscTemplate(), start);
        EXPECT_EQ(mode.paper, c.paper);
        // An unset source or media type is looked up as -1, which finds no choice and compares as
        // "".
        EXPECT_EQ(Keyword(platform::InputSlotForSource(p, mode.defaultSource.value_or(-1))),
                  c.slot);
        EXPECT_EQ(Keyword(platform::MediaTypeForNumber(p, mode.mediaType.value_or(-1))), c.media);
        EXPECT_EQ(mode.orientation, platform::kOrientationPortrait);
        EXPECT_FALSE(platform::HasConflicts(p, mode));
        // No tray paper, no tray letter: nothing learnt, nothing moved.
        EXPECT_EQ(OptCurrentTray, L"E");
        EXPECT_EQ(TemplateList.m_templates[0].X, 6.5);
        EXPECT_EQ(TemplateList.m_templates[0].Y, 91.0);
        EXPECT_FALSE(TemplateFileSaved());

        // A plain cover afterwards takes none of it.
        platform::DeviceMode plain = Prepare(p, MakeTemplate(COORD_AUTO, 0, 120, 120), mode);
        EXPECT_EQ(plain.paper, std::nullopt);
        EXPECT_EQ(plain.defaultSource, std::nullopt);
        EXPECT_EQ(plain.mediaType, std::nullopt);
        EXPECT_FALSE(platform::HasConflicts(p, plain));
    }
}

TEST_F(DiscDriverTest, LabelIsCentredOnADiscPage) {
    platform::Printer r300 = DriverPrinter(kR300);
    const platform::Paper* cd = platform::FindDiscPage(r300);
    ASSERT_TRUE(cd);
    // The R300's disc page is 3290 dots square at 720 dpi.
    platform::DeviceCaps caps = platform::PageCaps(*cd, {"720dpi", 720, 720});
    ASSERT_EQ(caps.physicalWidth, 3290);
    platform::DeviceContext memory = platform::DeviceContext::CreateMemory(1, 1);
    OptCheckForPrintableArea = 1;
    struct Case {
        CoverTemplate t;
        bool discPage;
        CoverLayout expected;
    };
    // 110 mm is 110 / 25.4 * 720, about 3118.1 dots, centred as (3290 - 3118) / 2 = 86. A 118 mm
    // label is wider than the page, so its offset is (3290 - 3344) / 2 = -27. Off a disc page, the
    // 3118-dot label at 6.5 mm and 91 mm would run past the page's right and bottom edges. It is
    // pulled back to 3290 - 3118 = 172 on both axes.
    const Case cases[] = {
        // 110 mm is 3118 dots; 41 mm 1162.
        {DiscTemplate(), true, {86, 86, 3118, 3118, 1162}},
        // Larger than the disc's face: centred, clipped by the page.
        {DiscTemplate(118), true, {-27, -27, 3344, 3344, 1162}},
        // Not a disc page: the template's own place (6.5 mm, 91 mm), pulled
        // inside the page by the check.
        {DiscTemplate(), false, {172, 172, 3118, 3118, 1162}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.Width);
        TemplateList.m_templates = {c.t};
        CoverLayout layout{};
        // The third argument of PrintTarget marks the page as a disc page; the layout is computed
        // for template 0.
        printer.CalcCoverRect(PrintTarget{memory, caps, c.discPage}, 0, layout, false);
        EXPECT_EQ(layout.x, c.expected.x);
        EXPECT_EQ(layout.y, c.expected.y);
        EXPECT_EQ(layout.width, c.expected.width);
        EXPECT_EQ(layout.height, c.expected.height);
        EXPECT_EQ(layout.holeSize, c.expected.holeSize);
        // Where the picture goes: the template's millimetres, unrounded.
        const double across = c.t.Width / 25.4 * 720;
        EXPECT_NEAR(layout.exact.width(), across, 1e-9);
        if (c.discPage) {
            EXPECT_NEAR(layout.exact.left, (3290 - across) / 2, 1e-9);
            EXPECT_NEAR(layout.exact.top, (3290 - across) / 2, 1e-9);
        }
    }
}

// Adds a private cupsd, real job names, a cover file name and a solid black 60 x 60 picture, so
// each job yields a measurable label.
class DiscDriverJobTest : public DiscDriverTest {
  protected:
    void SetUp() override {
        DiscDriverTest::SetUp();
        ASSERT_TRUE(UsePrivateCupsd());
        OptMaskPrintJobName = 0;
        window.m_coverFileName = L"disc.jpg";
        CoverImage = SolidPicture(60, 60, 0x000000);
    }

    // Prints `t` on `queue`; gives the job's attributes.
    std::map<std::string, std::string> Print(const std::string& queue, const CoverTemplate& t) {
        TemplateList.m_templates = {t};
        window.m_selectedTemplate = 0;
        int before = LastJob(queue);
        printer.OnPrint();
        int job = LastJob(queue);
        EXPECT_GT(job, before);
        auto attributes = FinishedJobAttributes(queue, job);
        EXPECT_EQ(attributes["job-state"], "completed");
        return attributes;
    }

    // The options the job went out with, as libcups marks them.
    static std::map<std::string, std::string> MarkedOptions(
        std::map<std::string, std::string> attributes) {
        std::map<std::string, std::string> options;
        for (const char* name : {"media", "InputSlot", "MediaType"})
            if (attributes.count(name))
                options[name] = attributes[name];
        return options;
    }

    // A plain cover on the same queue, after the disc: none of the disc's
    // options go with it.
    void ExpectPlainCoverLeavesTheDisc(const std::string& queue, const std::string& ppd) {
        CoverImage = SolidPicture(60, 60, 0x000000);
        auto attributes = Print(queue, MakeTemplate(COORD_AUTO, 0, 120, 120));
        platform::Printer p = DriverPrinter(ppd);
        EXPECT_EQ(attributes["media"], p.defaultPaper);
        for (const char* name : {"media-source", "InputSlot", "media-type", "MediaType"})
            EXPECT_EQ(attributes.count(name), 0u) << name << " " << attributes[name];
        EXPECT_EQ(PpdConflicts(DriverPpdPath(ppd), MarkedOptions(attributes)), 0);
    }
};

TEST_F(DiscDriverJobTest, GutenprintPrintsTheLabelOnTheCdPage) {
    struct Case {
        const char* ppd;
        std::string media;  // empty: no media type goes with the job
    };
    const Case cases[] = {{kR300, ""}, {kIp4200, "CD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppd);
        // The queue is made from the "-file" PPD, while conflicts are checked against the driver's
        // own PPD.
        std::string queue = AddQueueWithPpd("Disc", DriverPpdPath(std::string(c.ppd) + "-file"));
        UseQueue(queue);
        CoverImage = SolidPicture(60, 60, 0x000000);
        auto attributes = Print(queue, DiscTemplate());
        EXPECT_EQ(attributes["media"], "CD5Inch");
        EXPECT_EQ(attributes["InputSlot"], "CD");
        EXPECT_EQ(attributes["media-source"], "CD");
        if (c.media.empty()) {
            EXPECT_EQ(attributes.count("MediaType"), 0u) << attributes["MediaType"];
        } else {
            EXPECT_EQ(attributes["MediaType"], c.media);
            EXPECT_EQ(attributes["media-type"], c.media);
        }
        EXPECT_EQ(PpdConflicts(DriverPpdPath(c.ppd), MarkedOptions(attributes)), 0);
        // A disc page needs no tray, so the tray letter and the template's place stay as set up
        // and nothing is saved.
        EXPECT_EQ(OptCurrentTray, L"G");
        EXPECT_EQ(TemplateList.m_templates[0].X, 6.5);
        EXPECT_FALSE(TemplateFileSaved());

        std::string pdf = OutputPath(queue);
        // The output PDF must be the 329-point square disc page.
        EXPECT_NE(print_test::Run({"pdfinfo", pdf}).find("329 x 329 pts"), std::string::npos);
        // 329 points at 600 dpi is 329 / 72 * 600, about 2741.7, rounded to 2742 pixels per side.
        const int side = int(std::lround(329 / 72.0 * 600));
        RgbPixels page = RenderPdfRgb(pdf, 600, 0, 0, side, side);
        ASSERT_EQ(page.width, side);
        // Pixels per millimetre at 600 dpi, about 23.6, for turning measured edges into
        // millimetres.
        const double mm = 600 / 25.4;
        DiscMeasure m = MeasureDisc(page);
        // The page's centre in pixels, about 1370.8. The label and its hole must each be centred
        // on it within 0.05 mm.
        const double centre = 329 / 72.0 * 600 / 2;
        EXPECT_NEAR((m.left + m.right) / 2 / mm, centre / mm, 0.05);
        EXPECT_NEAR((m.top + m.bottom) / 2 / mm, centre / mm, 0.05);
        EXPECT_NEAR((m.right - m.left) / mm, 110, kEdgeMm);
        EXPECT_NEAR((m.bottom - m.top) / mm, 110, kEdgeMm);
        EXPECT_NEAR((m.holeRight - m.holeLeft) / mm, 41, kEdgeMm);
        EXPECT_NEAR((m.holeBottom - m.holeTop) / mm, 41, kEdgeMm);
        EXPECT_NEAR((m.holeLeft + m.holeRight) / 2 / mm, centre / mm, 0.05);
        EXPECT_NEAR((m.holeTop + m.holeBottom) / 2 / mm, centre / mm, 0.05);

        ExpectPlainCoverLeavesTheDisc(queue, c.ppd);
    }
}

// The printable-area check on a disc page looks at the covers printed: the
// label alone is inside; a 120 mm case front as the second cover is not.
TEST_F(DiscDriverJobTest, OnlyAPrintedSecondCoverWarnsOnADiscPage) {
    OptCheckForPrintableArea = 1;
    // The 120 mm case front goes on the second cover, while the disc label is the selected
    // template.
    const CoverTemplate caseFront = MakeTemplate(COORD_AUTO, 0, 120, 120);
    struct Case {
        bool second;
        int warnings;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        std::string queue = AddQueueWithPpd("Disc", DriverPpdPath(std::string(kP50) + "-file"));
        UseQueue(queue);
        hooks.warnings = 0;
        CoverImage = SolidPicture(60, 60, 0x000000);
        // The second picture is cleared each round, so only the case that sets it prints a second
        // cover.
        ClearImage(SecondImage);
        if (c.second)
            SecondImage = SolidPicture(60, 60, 0x000000);
        TemplateList.m_templates = {caseFront, DiscTemplate()};
        // Index 0 makes the case front the second template, and selecting 1 makes the disc label
        // the main one.
        SecondTemplateIndex = 0;
        window.m_selectedTemplate = 1;
        printer.OnPrint();
        const int job = LastJob(queue);
        ASSERT_GT(job, 0);
        auto attributes = FinishedJobAttributes(queue, job);
        EXPECT_EQ(attributes["media"], "CD5Inch");
        // Only the second cover crosses the disc page's printable area, so only that case warns.
        EXPECT_EQ(hooks.warnings, c.warnings);
        EXPECT_EQ(OptNrCoversPrinted, c.second ? 2 : 1);
        // The printed-cover count is reset between cases, since the check above expects 1 or 2
        // from a single job.
        OptNrCoversPrinted = 0;
    }
}

TEST_F(DiscDriverJobTest, EscprPrintsTheLabelOnBorderlessA4WithTheDiscMedia) {
    std::string queue = AddQueueWithPpd("Disc", DriverPpdPath(std::string(kArtisan) + "-file"));
    UseQueue(queue);
    auto attributes = Print(queue, DiscTemplate());
    EXPECT_EQ(attributes["media"], "TA4");
    EXPECT_EQ(attributes["MediaType"], "CDDVD_HIGH");
    EXPECT_EQ(attributes["media-type"], "CDDVD_HIGH");
    // ESC/P-R gets no input slot; the disc is reached only through the media type on TA4.
    EXPECT_EQ(attributes.count("InputSlot"), 0u) << attributes["InputSlot"];
    EXPECT_EQ(PpdConflicts(DriverPpdPath(kArtisan), MarkedOptions(attributes)), 0);
    // The same job with the dialog's A4 would conflict.
    auto onA4 = MarkedOptions(attributes);
    // Only the paper is swapped, so a positive count shows that the disc media type is allowed on
    // TA4 but not on A4.
    onA4["media"] = "A4";
    EXPECT_GT(PpdConflicts(DriverPpdPath(kArtisan), onA4), 0);

    // At the template's own place: 6.5 mm from the left, 91 mm from the top.
    std::string pdf = OutputPath(queue);
    EXPECT_NE(print_test::Run({"pdfinfo", pdf}).find("595.2 x 841.8 pts"), std::string::npos);
    const double mm = 600 / 25.4;
    // Renders a 130 mm square from 80 mm down, which holds the 110 mm label placed at 91 mm. Only
    // part of the A4 page is drawn.
    const int x0 = 0, y0 = (int)(80 * mm);
    RgbPixels part = RenderPdfRgb(pdf, 600, x0, y0, (int)(130 * mm), (int)(130 * mm));
    ASSERT_GT(part.width, 0);
    DiscMeasure m = MeasureDisc(part);
    // The render's offset is added back so that the label's edges are compared in page
    // millimetres.
    EXPECT_NEAR((x0 + m.left) / mm, 6.5, kEdgeMm);
    EXPECT_NEAR((y0 + m.top) / mm, 91.0, kEdgeMm);
    EXPECT_NEAR((m.right - m.left) / mm, 110, kEdgeMm);
    EXPECT_NEAR((m.holeRight - m.holeLeft) / mm, 41, kEdgeMm);

    ExpectPlainCoverLeavesTheDisc(queue, kArtisan);
}

// The way to the disc is the one of the printer the user ends on in GTK's
// dialog: opened on a tray-paper printer, printed on a driver's.
class DiscDriverDialogTest : public DiscDriverJobTest {
  protected:
    // Tests are skipped without a display. The empty answer leaves GTK's own dialog to be driven
    // by each test's DialogAnswer.
    void SetUp() override {
        DiscDriverJobTest::SetUp();
        if (!gtk_init_check(nullptr, nullptr))
            GTEST_SKIP() << "no display";
        GlobalPrintDialog.AnswerForTests({});  // GTK's own dialog
    }
};

TEST_F(DiscDriverDialogTest, TheChosenPrintersWayToTheDisc) {
    struct Case {
        const char* ppd;
        std::map<std::string, std::string> job;
    };
    const Case cases[] = {
        {kIp4200, {{"media", "CD5Inch"}, {"InputSlot", "CD"}, {"MediaType", "CD"}}},
        {kArtisan, {{"media", "TA4"}, {"MediaType", "CDDVD_HIGH"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppd);
        // The dialog opens on a tray-paper queue; the callback then switches to the driver's queue
        // before answering OK.
        const std::string first = AddQueue("TrayG", "photo.ppd");
        const std::string second =
            AddQueueWithPpd("Disc", DriverPpdPath(std::string(c.ppd) + "-file"));
        GlobalPrintDialog.HoldForTests(first, platform::DeviceMode{});
        TemplateList.m_templates = {DiscTemplate()};
        window.m_selectedTemplate = 0;
        DialogAnswer answer(
            first, GTK_RESPONSE_OK,
            [&](GtkPrintUnixDialog* d) { EXPECT_TRUE(ChoosePrinter(d, second)); }, second);
        printer.OnPrint();
        ASSERT_TRUE(answer.answered());

        // Nothing went to the first printer; the disc options checked below must be those of the
        // printer finally chosen.
        EXPECT_EQ(LastJob(first), 0);
        const int job = LastJob(second);
        ASSERT_GT(job, 0);
        auto attributes = FinishedJobAttributes(second, job);
        for (const auto& [name, value] : c.job)
            EXPECT_EQ(attributes[name], value) << name;
        EXPECT_EQ(PpdConflicts(DriverPpdPath(c.ppd), MarkedOptions(attributes)), 0);
        // The first printer's tray taught nothing either.
        EXPECT_EQ(OptCurrentTray, L"G");
    }
}

}  // namespace
}  // namespace print_test

#pragma GCC diagnostic pop
