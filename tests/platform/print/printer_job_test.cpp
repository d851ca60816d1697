/*
 * Drives PrinterDeviceContext through whole print jobs on the private cupsd and checks what the
 * server and the printed PDF show. Each test calls Job to add a queue of its own with a test PPD
 * and open a context on it. It then goes through StartDoc, StartPage, drawing on page(), EndPage
 * and EndDoc, and compares the job's attributes as ipptool reports them, and the PDF the queue
 * writes to its output file, with what the mode asked for. queue_ is shared between Job and the
 * readers Pixels, OutputPath and PageSize, so Job must run before any of them. The last tests show
 * that aborted, unfinished, page-less, out-of-order and misaddressed jobs send nothing or fail
 * with a reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/print/printer_device_context.h"
#include "print_test_support.h"

namespace {

using namespace platform;

class PrinterJob : public testing::Test {
  protected:
    // A fatal failure here stops the test body from running, so no test talks to the system's own
    // cupsd.
    void SetUp() override { ASSERT_TRUE(print_test::UsePrivateCupsd()); }

    // A queue of this test's own with the photo printer, and a job on it.
    std::unique_ptr<PrinterDeviceContext> Job(const DeviceMode& mode,
                                              const char* ppd = "photo.ppd") {
        // Each call makes a fresh queue and overwrites queue_, so the readers below always look at
        // the output of the queue made last.
        queue_ = print_test::AddQueue("job", ppd);
        auto printer = LoadPrinter(queue_);
        // EXPECT rather than ASSERT because the function returns a value; on failure an empty
        // Printer stands in and the test goes on to fail on its own checks.
        EXPECT_TRUE(printer);
        return std::make_unique<PrinterDeviceContext>(printer ? *printer : Printer{}, mode);
    }

    // The printed page at 600 dpi: the part from (x, y) of w x h pixels.
    print_test::GrayPixels Pixels(int x, int y, int w, int h) {
        return print_test::RenderPdf600(print_test::OutputPath(queue_), x, y, w, h);
    }

    std::string OutputPath() const { return print_test::OutputPath(queue_); }

    // Takes the text between "Page size:" and " pts" in pdfinfo's report, e.g. "Page size:
    // 612 x 792 pts" gives "612 x 792"; the 10 skips the label itself. Gives "" when pdfinfo
    // prints no such line.
    std::string PageSize() {
        std::string info = print_test::Run({"pdfinfo", print_test::OutputPath(queue_)});
        size_t at = info.find("Page size:");
        if (at == std::string::npos)
            return "";
        size_t start = info.find_first_not_of(' ', at + 10);
        return info.substr(start, info.find(" pts", start) - start);
    }

    std::string queue_;
};

TEST_F(PrinterJob, PlainCoverPrintsOnTheDefaultPaper) {
    auto job = Job({});
    // Letter at 600 dpi is 8.5 x 11 in = 5100 x 6600 dots; the printable area starts at (150, 300)
    // and is 4800 x 6000 dots, so it ends just before (4950, 6300).
    const DeviceCaps want{600, 600, 5100, 6600, 150, 300, 4800, 6000};
    EXPECT_EQ(job->caps(), want);
    EXPECT_EQ(job->GetDeviceCaps(DeviceCap::PhysicalOffsetY), 300);

    ASSERT_GT(job->StartDoc(L"Plakato - album-front.jpg"), 0);
    ASSERT_GT(job->StartPage(), 0);
    ASSERT_TRUE(job->page());
    DeviceContext& dc = *job->page();
    // Reaches past the printable area on every side: the clip keeps it in.
    dc.FillSolidRect(Rect{-200, -200, 600, 600}, 0x000000);
    // On paper this is 4850..5350 by 6200..6700, so only the clip stops it at the last printable
    // dot (4949, 6299).
    dc.FillSolidRect(Rect{4700, 5900, 5200, 6400}, 0x000000);
    ASSERT_GT(job->EndPage(), 0);
    EXPECT_FALSE(job->page());
    // EndDoc sends the job and gives its id, which is greater than 0 on success.
    int id = job->EndDoc();
    ASSERT_GT(id, 0) << job->error();

    auto attributes = print_test::FinishedJobAttributes(queue_, id);
    EXPECT_EQ(attributes["job-name"], "Plakato - album-front.jpg");
    EXPECT_EQ(attributes["job-state"], "completed");
    // A default mode gives the PPD's default paper. It sends no media-source or print-quality at
    // all rather than a default value for them.
    EXPECT_EQ(attributes["media"], "Letter");
    EXPECT_EQ(attributes["orientation-requested"], "portrait");
    EXPECT_EQ(attributes["print-scaling"], "none");
    EXPECT_EQ(attributes["number-up"], "1");
    EXPECT_EQ(attributes.count("media-source"), 0u);
    EXPECT_EQ(attributes.count("print-quality"), 0u);
    EXPECT_EQ(PageSize(), "612 x 792");

    // The black square's corner sits on the printable area's (150, 300);
    // nothing outside that area is printed.
    print_test::GrayPixels corner = Pixels(140, 290, 20, 20);
    ASSERT_EQ(corner.width, 20);
    EXPECT_EQ(corner.At(0, 0), 255);   // (140, 290): outside
    EXPECT_EQ(corner.At(10, 10), 0);   // (150, 300): the first printable dot
    EXPECT_EQ(corner.At(15, 9), 255);  // (155, 299)
    print_test::GrayPixels end = Pixels(4940, 6290, 20, 20);
    ASSERT_EQ(end.width, 20);
    EXPECT_EQ(end.At(9, 9), 0);     // (4949, 6299): the last printable dot
    EXPECT_EQ(end.At(5, 10), 255);  // (4945, 6300)
    EXPECT_EQ(end.At(10, 5), 255);  // (4950, 6295)
}

// Margins of 15 mm left and right, 25 mm at the top and 20 mm at the
// bottom, none of them whole points or whole dots at 300 dpi.
TEST_F(PrinterJob, TheClipIsTheImageableAreaToAFractionOfADot) {
    auto job = Job({}, "margins.ppd");
    const Paper& a4 = job->paper();
    ASSERT_GT(job->StartDoc(L"margins"), 0);
    ASSERT_GT(job->StartPage(), 0);
    job->page()->FillSolidRect(Rect{-500, -500, 5000, 5000}, 0x000000);
    ASSERT_GT(job->EndPage(), 0);
    int id = job->EndDoc();
    ASSERT_GT(id, 0) << job->error();
    EXPECT_EQ(print_test::FinishedJobAttributes(queue_, id)["job-state"], "completed");

    std::vector<print_test::PointRect> clips = print_test::PdfClipRects(OutputPath());
    ASSERT_EQ(clips.size(), 1u);
    // Millimetres per PDF point. A dot at 300 dpi is about 0.085 mm, so the 0.005 mm tolerance
    // below holds the clip to a small fraction of a dot.
    const double mm = 25.4 / 72;
    struct Edge {
        const char* name;
        double printed, imageable;  // mm from the page's upper left corner
    } edges[] = {
        {"left", clips[0].left * mm, a4.left * mm},
        {"top", clips[0].top * mm, (a4.length - a4.top) * mm},
        {"right", clips[0].right * mm, a4.right * mm},
        {"bottom", clips[0].bottom * mm, (a4.length - a4.bottom) * mm},
    };
    for (const Edge& e : edges)
        EXPECT_NEAR(e.printed, e.imageable, 0.005) << e.name;
    // A4 is 210 x 297 mm, so margins of 15, 25, 15 and 20 mm put the edges at 15, 25, 195 and 277
    // mm.
    EXPECT_NEAR(edges[0].imageable, 15, 0.01);
    EXPECT_NEAR(edges[1].imageable, 25, 0.01);
    EXPECT_NEAR(edges[2].imageable, 195, 0.01);
    EXPECT_NEAR(edges[3].imageable, 277, 0.01);
}

TEST_F(PrinterJob, DiscTrayCoverCarriesTheTrayChoices) {
    DeviceMode mode;
    mode.paper = "CDTrayG";
    mode.defaultSource = kSourceDiscTray;
    mode.mediaType = kMediaDiscTray;
    mode.orientation = kOrientationPortrait;
    mode.printQuality = kQualityHigh;
    mode.copies = 2;
    auto job = Job(mode);
    // The tray paper has no left offset; its size in dots comes from the PPD's "CDTrayG" entry.
    EXPECT_EQ(job->caps().physicalWidth, 4958);
    EXPECT_EQ(job->caps().offsetX, 0);
    ASSERT_GT(job->StartDoc(L"Microsoft Word - Document1"), 0);
    ASSERT_GT(job->StartPage(), 0);
    job->page()->Ellipse(100, 100, 2000, 2000);
    ASSERT_GT(job->EndPage(), 0);
    int id = job->EndDoc();
    ASSERT_GT(id, 0) << job->error();

    auto attributes = print_test::FinishedJobAttributes(queue_, id);
    EXPECT_EQ(attributes["job-name"], "Microsoft Word - Document1");
    EXPECT_EQ(attributes["media"], "CDTrayG");
    // Each tray choice reaches the job twice, under its IPP name and under the PPD option's name.
    EXPECT_EQ(attributes["media-source"], "CDTray");
    EXPECT_EQ(attributes["InputSlot"], "CDTray");
    EXPECT_EQ(attributes["media-type"], "CDDVD");
    EXPECT_EQ(attributes["MediaType"], "CDDVD");
    EXPECT_EQ(attributes["print-quality"], "high");
    EXPECT_EQ(attributes["copies"], "2");
    EXPECT_EQ(attributes["orientation-requested"], "portrait");
    EXPECT_EQ(PageSize(), "595 x 842");
}

TEST_F(PrinterJob, AResolutionQualityPrintsAtThatResolution) {
    DeviceMode mode;
    // A positive quality is taken as a resolution in dpi: 8.5 in x 1200 = 10200 dots across, twice
    // the 5100 of the default 600 dpi.
    mode.printQuality = 1200;
    auto job = Job(mode);
    EXPECT_EQ(job->caps().dpiX, 1200);
    EXPECT_EQ(job->caps().physicalWidth, 10200);
    ASSERT_GT(job->StartDoc(L"x"), 0);
    ASSERT_GT(job->StartPage(), 0);
    ASSERT_GT(job->EndPage(), 0);
    int id = job->EndDoc();
    ASSERT_GT(id, 0) << job->error();
    EXPECT_EQ(print_test::FinishedJobAttributes(queue_, id)["printer-resolution"], "1200dpi");
}

TEST_F(PrinterJob, AbortedOrUnfinishedJobsSendNothing) {
    auto job = Job({});
    ASSERT_GT(job->StartDoc(L"aborted"), 0);
    ASSERT_GT(job->StartPage(), 0);
    job->page()->Rectangle(0, 0, 100, 100);
    // After AbortDoc there is no page, and neither a new page nor EndDoc is accepted.
    EXPECT_GT(job->AbortDoc(), 0);
    EXPECT_FALSE(job->page());
    EXPECT_LE(job->StartPage(), 0);
    EXPECT_LE(job->EndDoc(), 0);

    Printer printer = job->printer();
    {
        PrinterDeviceContext unfinished(printer, {});
        ASSERT_GT(unfinished.StartDoc(L"unfinished"), 0);
        ASSERT_GT(unfinished.StartPage(), 0);
    }
    PrinterDeviceContext empty(printer, {});
    ASSERT_GT(empty.StartDoc(L"no pages"), 0);
    // A document without pages ends successfully but creates no job, so its id stays 0.
    EXPECT_GT(empty.EndDoc(), 0);
    EXPECT_EQ(empty.jobId(), 0);

    // JobCount also counts finished jobs, so 0 shows that none of the three contexts ever
    // submitted one, and no output file was written.
    EXPECT_EQ(print_test::JobCount(queue_), 0);
    EXPECT_NE(access(print_test::OutputPath(queue_).c_str(), F_OK), 0);
}

TEST_F(PrinterJob, CallsOutOfOrderFail) {
    auto job = Job({});
    // Before StartDoc, every other step fails.
    EXPECT_LE(job->StartPage(), 0);
    EXPECT_LE(job->EndPage(), 0);
    EXPECT_LE(job->EndDoc(), 0);
    EXPECT_LE(job->AbortDoc(), 0);
    ASSERT_GT(job->StartDoc(L"x"), 0);
    // A second StartDoc and an EndPage without a page fail too, and they leave a reason in
    // error(); AbortDoc still succeeds on the open document.
    EXPECT_LE(job->StartDoc(L"x"), 0);
    EXPECT_LE(job->EndPage(), 0);
    EXPECT_FALSE(job->error().empty());
    EXPECT_GT(job->AbortDoc(), 0);
}

TEST_F(PrinterJob, AJobForARemovedQueueFailsWithAReason) {
    // The loaded queue is renamed to one the server does not have. Starting the document and the
    // page and ending the page still succeed; only EndDoc, which submits the job, fails and says
    // why.
    auto printer = LoadPrinter("PlakatoPlain");
    ASSERT_TRUE(printer);
    printer->name = "GoneQueue";
    PrinterDeviceContext job(*printer, {});
    ASSERT_GT(job.StartDoc(L"x"), 0);
    ASSERT_GT(job.StartPage(), 0);
    ASSERT_GT(job.EndPage(), 0);
    EXPECT_LE(job.EndDoc(), 0);
    EXPECT_FALSE(job.error().empty());
}

}  // namespace
