// The batch print on queues of the private cupsd: one job, a page per image
// that loads, the window's own cover and template untouched.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "../platform/print/print_test_support.h"
#include "image_fixtures.h"
#include "platform/print/printer_device_context.h"
#include "print_fixture.h"
#include "templates/disc_tray.h"
#include "tests/platform/files/temp_folder.h"

namespace print_test {
namespace {

// A 24-bit BMP of one grey level.
std::string GreyBmp(int width, int height, uint8_t level) {
    image_fixtures::DibSpec desc;
    desc.width = width;
    desc.height = height;
    // Each BMP row is padded to a multiple of four bytes. For example, width 30 gives 90 bytes,
    // and (90 + 3) / 4 * 4 = 92. The padding stays zero. A width of 0 gives empty rows, which is
    // how broken.bmp is made.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::string row(rowBytes, '\0');
    for (int x = 0; x < 3 * width; ++x) {
        row[static_cast<size_t>(x)] = static_cast<char>(level);
    }
    // Every row is the same, so the BMP's bottom-up row order does not matter.
    for (int y = 0; y < height; ++y) {
        desc.pixels += row;
    }
    return image_fixtures::BmpFile(desc);
}

// Page `page` of a PDF in grey at 20 dots per inch.
GrayPixels GreyPage(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    // Renders just one page as grey PGM onto standard output at 20 dots per inch. A letter page
    // therefore comes out 170 by 220 pixels.
    const std::string out =
        Run({"pdftoppm", "-r", "20", "-gray", "-f", n, "-l", n, "-singlefile", pdf});
    std::istringstream in(out);
    std::string magic;
    GrayPixels pixels;
    int maxValue = 0;
    in >> magic >> pixels.width >> pixels.height >> maxValue;
    // Skips the single whitespace byte after the header's maximum value; the pixel bytes start
    // right after it.
    in.get();
    const std::streamoff start = in.tellg();
    // `tellg` gives -1 once the stream has failed, so `start <= 0` catches a missing or short
    // header. The empty result then fails the callers' `width > 0` checks.
    if (magic != "P5" || start <= 0) {
        ADD_FAILURE() << "no page " << page << " in " << pdf;
        return {};
    }
    pixels.data = out.substr(static_cast<size_t>(start));
    return pixels;
}

int PageCount(const std::string& pdf) {
    const std::string info = Run({"pdfinfo", pdf});
    const size_t at = info.find("Pages:");
    // `stoi` skips the spaces after "Pages:". -1 means pdfinfo printed no page count.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

class BatchPrintTest : public PrintingTest {
  protected:
    void SetUp() override {
        PrintingTest::SetUp();
        // The tests need their own cupsd. Each one adds its queue there and reads back the
        // finished job's output and attributes.
        ASSERT_TRUE(UsePrivateCupsd());
        FillDiscTrayTable();
        OptCurrentTray = L"G";
        OptAutoRotate = 0;
        OptMaskPrintJobName = 0;
        BatchUseFixedTemplate = 1;
        BatchImageList.clear();
        CoverImagePath.clear();
        // These are globals and window fields shared across tests, so each one is reset here.
        // Template 0 is a 120 mm square placed at COORD_AUTO, 0; template 1 is a 60 mm square at
        // (10, 10) mm.
        window.m_coverFileName = L"a.bmp";
        window.m_selectedTemplate = 0;
        TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120),
                                    MakeTemplate(10, 10, 60, 60)};
        // The main window's picture is 30 pixels wide at grey 0x55. The last tests check that no
        // batch replaces it.
        CoverImage = SolidPicture(30, 30, 0x555555);
    }
    void TearDown() override {
        // Clears the lists again so that paths into this test's temporary folder do not reach the
        // next test.
        BatchImageList.clear();
        CoverImagePath.clear();
        PrintingTest::TearDown();
    }
    std::wstring Image(const std::string& name, uint8_t level, int width = 40, int height = 40) {
        folder.WriteBytes(name, GreyBmp(width, height, level));
        return folder.Path(name);
    }
    // Runs the batch with the dialog answered by `answer`.
    void Batch(const std::function<bool(int&)>& answer = [](int&) { return true; }) {
        ++batches;
        printer.OnBatchPrint(answer);
    }
    // The grey level at (x, y) in inches of page `page`.
    static int LevelAt(const GrayPixels& page, double x, double y) {
        // Pages are rendered at 20 dots per inch. (4.25, 2.75) becomes pixel (85, 55), the middle
        // of a letter page's upper half; (4.25, 8.25) is the middle of its lower half.
        return page.At(static_cast<int>(x * 20), static_cast<int>(y * 20));
    }

    testing_support::TempFolder folder;
    int batches = 0;
};

TEST_F(BatchPrintTest, EveryPageHasItsOwnCoverAndTheOneSecondImage) {
    // Five JPEGs and a BMP second image, each of a size of its own, so that
    // an image tells which picture it holds. First in the file: in a process
    // that has numbered no picture yet, numbers of two counters would meet.
    struct Cover {
        int size;
        uint8_t level;
    };
    // Sizes 40 to 44 differ, so a cover's width in the PDF shows which file it came from. Levels
    // 0x10 to 0x90 serve the same purpose on the rendered page.
    const Cover covers[] = {{40, 0x10}, {41, 0x30}, {42, 0x50}, {43, 0x70}, {44, 0x90}};
    for (size_t i = 0; i < std::size(covers); ++i) {
        const Cover& c = covers[i];
        const std::string name = "cover" + std::to_string(i) + ".jpg";
        folder.WriteBytes(name,
                          image_fixtures::Jpeg(c.size, c.size, 1,
                                               std::string(static_cast<size_t>(c.size) * c.size,
                                                           static_cast<char>(c.level))));
        BatchImageList.push_back(folder.Path(name));
    }
    folder.WriteBytes("second.bmp", GreyBmp(30, 20, 0xD0));
    ASSERT_TRUE(ReadImageFile(SecondImage, folder.Path("second.bmp"), 1));
    const std::string queue = AddQueue("BatchImages", "plain.ppd");
    UseQueue(queue);
    Batch();
    ASSERT_GT(LastJob(queue), 0);
    FinishedJobAttributes(queue, LastJob(queue));
    const std::string pdf = OutputPath(queue);
    int status = -1;
    print_test::Run({"qpdf", "--check", pdf}, &status);
    EXPECT_EQ(status, 0);

    const std::vector<PdfImage> images = PdfImages(pdf);
    // Two images per page, listed page by page: first the cover, then the second image.
    ASSERT_EQ(images.size(), 2 * std::size(covers));
    std::set<int> coverObjects;
    for (size_t i = 0; i < std::size(covers); ++i) {
        const int page = static_cast<int>(i) + 1;
        const PdfImage& cover = images[2 * i];
        const PdfImage& second = images[2 * i + 1];
        EXPECT_EQ(cover.page, page);
        EXPECT_EQ(cover.width, covers[i].size) << page;
        EXPECT_EQ(cover.encoding, "jpeg") << page;
        coverObjects.insert(cover.object);
        EXPECT_EQ(second.page, page);
        EXPECT_EQ(second.width, 30) << page;
        EXPECT_EQ(second.height, 20) << page;
        const GrayPixels pixels = GreyPage(pdf, page);
        ASSERT_GT(pixels.width, 0);
        EXPECT_NEAR(LevelAt(pixels, 4.25, 2.75), covers[i].level, 8) << page;
        EXPECT_NEAR(LevelAt(pixels, 4.25, 8.25), 0xD0, 8) << page;
    }
    // Five distinct object numbers show that each page embeds its own cover rather than reusing
    // one.
    EXPECT_EQ(coverObjects.size(), std::size(covers));
    // The counter counts both pictures on each page: 5 pages times 2.
    EXPECT_EQ(OptNrCoversPrinted, 10);
}

TEST_F(BatchPrintTest, AnEmptyListPrintsTheMainWindowsImage) {
    CoverImagePath = Image("a.bmp", 0x30);
    const std::string queue = AddQueue("BatchMain", "plain.ppd");
    UseQueue(queue);
    Batch();
    // With an empty list the batch prints the window's cover path and leaves that path in the
    // list.
    EXPECT_EQ(BatchImageList, std::vector<std::wstring>{CoverImagePath});
    const int job = LastJob(queue);
    ASSERT_GT(job, 0);
    // The job name is built from the window's cover file name.
    EXPECT_EQ(FinishedJobAttributes(queue, job)["job-name"], "Plakato - a.bmp");
    EXPECT_EQ(PageCount(OutputPath(queue)), 1);
    EXPECT_EQ(OptNrCoversPrinted, 1);
}

TEST_F(BatchPrintTest, NothingToPrintSendsNoJob) {
    const std::string queue = AddQueue("BatchNone", "plain.ppd");
    UseQueue(queue);
    Batch();
    // The print dialog is still shown once, but with neither a list nor a window image no job
    // reaches the queue.
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(JobCount(queue), 0);
}

TEST_F(BatchPrintTest, EachImageThatLoadsGetsAPageOfItsOwn) {
    folder.WriteBytes("notes.txt", "not a picture");
    BatchImageList = {Image("one.bmp", 0x20), folder.Path("notes.txt"), Image("three.bmp", 0x90),
                      Image("broken.bmp", 0x00, 0, 0)};
    SecondImage = SolidPicture(30, 30, 0xD0D0D0);
    const std::string queue = AddQueue("BatchThree", "plain.ppd");
    UseQueue(queue);
    Batch();
    ASSERT_GT(LastJob(queue), 0);
    FinishedJobAttributes(queue, LastJob(queue));
    const std::string pdf = OutputPath(queue);
    ASSERT_EQ(PageCount(pdf), 2);
    struct Case {
        int page;
        int cover;  // grey level in the upper half
    };
    for (const Case c : {Case{1, 0x20}, Case{2, 0x90}}) {
        const GrayPixels page = GreyPage(pdf, c.page);
        ASSERT_GT(page.width, 0);
        // Letter: the cover centred in the upper half, the second image in
        // the lower half of every page.
        EXPECT_NEAR(LevelAt(page, 4.25, 2.75), c.cover, 8) << c.page;
        EXPECT_NEAR(LevelAt(page, 4.25, 8.25), 0xD0, 8) << c.page;
    }
    EXPECT_EQ(OptNrCoversPrinted, 4);  // two covers on each page
}

TEST_F(BatchPrintTest, AFailingPageIsLeftOutAndNamedAfterTheJob) {
    BatchImageList = {Image("one.bmp", 0x20), Image("two.bmp", 0x60), Image("three.bmp", 0x90)};
    const std::string queue = AddQueue("BatchFailing", "plain.ppd");
    UseQueue(queue);
    struct Reset {
        // The destructor turns page failure off even when an ASSERT leaves the test early, so
        // later tests print normally.
        ~Reset() { platform::PrinterDeviceContext::FailPageForTests(0); }
    } reset;
    // Page 2 fails, so two.bmp's page is missing while the job still completes with the other two
    // pages.
    platform::PrinterDeviceContext::FailPageForTests(2);
    Batch();
    EXPECT_EQ(JobCount(queue), 1);
    const int job = LastJob(queue);
    ASSERT_GT(job, 0);
    EXPECT_EQ(FinishedJobAttributes(queue, job)["job-state"], "completed");
    const std::string pdf = OutputPath(queue);
    ASSERT_EQ(PageCount(pdf), 2);
    struct Case {
        int page;
        int cover;
    };
    for (const Case c : {Case{1, 0x20}, Case{2, 0x90}}) {
        const GrayPixels page = GreyPage(pdf, c.page);
        ASSERT_GT(page.width, 0);
        EXPECT_NEAR(LevelAt(page, 4.25, 2.75), c.cover, 8) << c.page;
    }
    ASSERT_EQ(hooks.unprinted.size(), 1u);
    // A single report names only the image whose page failed.
    EXPECT_EQ(hooks.unprinted[0], std::vector<std::wstring>{BatchImageList[1]});

    // Without a failing page nothing is reported.
    platform::PrinterDeviceContext::FailPageForTests(0);
    Batch();
    const int whole = LastJob(queue);
    ASSERT_GT(whole, job);
    FinishedJobAttributes(queue, whole);
    EXPECT_EQ(PageCount(OutputPath(queue)), 3);
    // After a clean batch with three pages, the number of reports stays at one.
    EXPECT_EQ(hooks.unprinted.size(), 1u);
}

TEST_F(BatchPrintTest, ABatchThatCannotBeFinishedIsToldAndNotCounted) {
    // Pictures whose bytes go into the document only when it is finished,
    // more of them than the temporary folder holds.
    for (const char* name : {"one.jpg", "two.jpg"}) {
        // Noise does not compress, so two 200 by 200 colour JPEGs exceed the 64 KiB limit below
        // once the document is written.
        folder.WriteBytes(name, image_fixtures::Jpeg(200, 200, 3, NoiseSamples(200 * 200 * 3)));
        BatchImageList.push_back(folder.Path(name));
    }
    const std::string queue = AddQueue("BatchFull", "plain.ppd");
    UseQueue(queue);
    struct Reset {
        ~Reset() { platform::PrinterDeviceContext::FailPageForTests(0); }
    } reset;
    platform::PrinterDeviceContext::FailPageForTests(2);  // one page left out as well
    {
        // The size limit holds only inside this block, so the second batch below has room.
        FileSizeLimit full(64 * 1024);
        Batch();
    }
    EXPECT_EQ(JobCount(queue), 0);
    ASSERT_EQ(hooks.jobFailures.size(), 1u);
    EXPECT_EQ(hooks.jobFailures[0].paths, BatchImageList);
    EXPECT_EQ(hooks.jobFailures[0].reason, L"cannot write the printed pages: File too large");
    // When the whole job fails, its one report names every path, so no per-page report is added.
    EXPECT_TRUE(hooks.unprinted.empty());  // the job's box names them all
    EXPECT_EQ(OptNrCoversPrinted, 0);

    // With room, the page that did not fail is counted, the other named.
    Batch();
    ASSERT_GT(LastJob(queue), 0);
    EXPECT_EQ(hooks.jobFailures.size(), 1u);
    ASSERT_EQ(hooks.unprinted.size(), 1u);
    EXPECT_EQ(hooks.unprinted[0], std::vector<std::wstring>{BatchImageList[1]});
    EXPECT_EQ(OptNrCoversPrinted, 1);
}

TEST_F(BatchPrintTest, TheDialogsFixedTemplateLaysOutEveryPage) {
    BatchImageList = {Image("one.bmp", 0x20), Image("two.bmp", 0x60)};
    const std::string queue = AddQueue("BatchFixed", "plain.ppd");
    UseQueue(queue);
    // The dialog starts from the window's template 0. Switching to 1 applies to this batch only;
    // the window keeps 0, as checked at the end.
    Batch([](int& templateIndex) {
        EXPECT_EQ(templateIndex, 0);  // the main window's
        templateIndex = 1;
        return true;
    });
    ASSERT_GT(LastJob(queue), 0);
    FinishedJobAttributes(queue, LastJob(queue));
    const std::string pdf = OutputPath(queue);
    ASSERT_EQ(PageCount(pdf), 2);
    for (int p = 1; p <= 2; ++p) {
        const GrayPixels page = GreyPage(pdf, p);
        // 60 mm square at (10 mm, 10 mm): its middle at 1.57 inches.
        EXPECT_LT(LevelAt(page, 1.57, 1.57), 0x70) << p;
        EXPECT_GT(LevelAt(page, 4.25, 2.75), 0xF0) << p;  // nothing at the first's place
    }
    EXPECT_EQ(window.m_selectedTemplate, 0);
}

TEST_F(BatchPrintTest, DetectModeTakesEachImagesTemplate) {
    BatchUseFixedTemplate = 0;
    CoverTemplate square = MakeTemplate(COORD_AUTO, 0, 120, 120);
    square.AutoDetect = 1;
    CoverTemplate tall = MakeTemplate(20, 20, 60, 120);
    tall.AutoDetect = 1;
    TemplateList.m_templates = {square, tall};
    // In detect mode each image picks its template by its shape. The 30 by 60 image takes `tall`
    // and the square image takes `square`.
    BatchImageList = {Image("tall.bmp", 0x20, 30, 60), Image("square.bmp", 0x20, 40, 40)};
    const std::string queue = AddQueue("BatchDetect", "plain.ppd");
    UseQueue(queue);
    Batch();
    ASSERT_GT(LastJob(queue), 0);
    FinishedJobAttributes(queue, LastJob(queue));
    const std::string pdf = OutputPath(queue);
    ASSERT_EQ(PageCount(pdf), 2);
    const GrayPixels first = GreyPage(pdf, 1);
    // The tall template's middle is at (20 + 30, 20 + 60) = (50, 80) mm, which is (1.97, 3.15)
    // inches.
    EXPECT_LT(LevelAt(first, 1.97, 3.15), 0x40);  // tall: 60 x 120 mm from (20, 20)
    EXPECT_GT(LevelAt(first, 4.25, 2.75), 0xF0);
    const GrayPixels second = GreyPage(pdf, 2);
    EXPECT_LT(LevelAt(second, 4.25, 2.75), 0x40);  // square: centred in the upper half
}

TEST_F(BatchPrintTest, TheMainCoverAndTemplateStayWhateverHappens) {
    BatchImageList = {Image("one.bmp", 0x20, 50, 20)};
    const uint64_t generation = CoverImage.Generation();
    struct Case {
        const char* what;
        bool dialogOk;
        bool printOk;
    };
    // The window's cover must survive three outcomes: a printed batch, a cancelled print dialog,
    // and a cancelled batch dialog. Each case uses a fresh queue, and the second argument of
    // `UseQueue` answers the print dialog.
    const Case cases[] = {{"printed", true, true},
                          {"print dialog cancelled", true, false},
                          {"batch dialog cancelled", false, true}};
    for (const Case& c : cases) {
        const std::string queue = AddQueue("BatchKeep", "plain.ppd");
        UseQueue(queue, c.printOk);
        BatchUseFixedTemplate = 0;
        Batch([&](int& templateIndex) {
            templateIndex = 1;
            return c.dialogOk;
        });
        EXPECT_EQ(ImagePixelWidth(CoverImage), 30) << c.what;
        // The generation must not change either, so the cover was not even reloaded with the same
        // content.
        EXPECT_EQ(CoverImage.Generation(), generation) << c.what;

        // The next single print is the main window's cover on its template.
        UseQueue(queue);
        printer.OnPrint();
        const int job = LastJob(queue);
        ASSERT_GT(job, 0) << c.what;
        FinishedJobAttributes(queue, job);
        const GrayPixels page = GreyPage(OutputPath(queue), 1);
        // 0x55 in the middle of the upper half shows the window's 30-pixel cover, placed by
        // template 0 and not by the template 1 the batch dialog chose.
        EXPECT_NEAR(LevelAt(page, 4.25, 2.75), 0x55, 8) << c.what;
    }
}

TEST_F(BatchPrintTest, OnePrintableAreaWarningPerBatch) {
    OptCheckForPrintableArea = 1;
    BatchUseFixedTemplate = 0;
    // Both lie partly left of the printable area.
    CoverTemplate square = MakeTemplate(0, 10, 100, 100);
    square.AutoDetect = 1;
    CoverTemplate tall = MakeTemplate(0, 10, 50, 100);
    tall.AutoDetect = 1;
    TemplateList.m_templates = {square, tall};
    BatchImageList = {Image("square.bmp", 0x20), Image("tall.bmp", 0x20, 20, 40),
                      Image("square2.bmp", 0x20)};
    const std::string queue = AddQueue("BatchWarn", "plain.ppd");
    UseQueue(queue);
    Batch();
    ASSERT_GT(LastJob(queue), 0);
    FinishedJobAttributes(queue, LastJob(queue));
    EXPECT_EQ(PageCount(OutputPath(queue)), 3);
    // Three pages and two templates lie partly outside the printable area, yet the warning is
    // shown only once. The printer's flag is cleared again after the batch.
    EXPECT_EQ(hooks.warnings, 1);
    EXPECT_FALSE(printer.m_printAreaWarned);
}

// A printed page cuts a disc label from the picture with a clip path, so a
// picture too wide for a drawing surface (once the label's mask) prints too.
TEST_F(BatchPrintTest, APictureTooWideForAMaskStillPrintsItsLabel) {
    CoverTemplate label = MakeTemplate(COORD_AUTO, 0, 118, 118);
    label.Label = 1;
    label.HoleSize = 41;
    TemplateList.m_templates = {label};
    // The 40000 by 1 picture sits between two ordinary ones. The job must still complete with all
    // three pages.
    BatchImageList = {Image("one.bmp", 0x20), Image("wide.bmp", 0x20, 40000, 1),
                      Image("three.bmp", 0x20)};
    const std::string queue = AddQueue("BatchWide", "plain.ppd");
    UseQueue(queue);
    Batch();
    const int job = LastJob(queue);
    ASSERT_GT(job, 0);
    EXPECT_EQ(FinishedJobAttributes(queue, job)["job-state"], "completed");
    EXPECT_EQ(PageCount(OutputPath(queue)), 3);
}

TEST_F(BatchPrintTest, APlainBatchAfterATrayJobLeavesTheTray) {
    // Template 1 is a tray label at (6.5, 91) mm. A single print on it sets the paper to the tray
    // named by `OptCurrentTray` ("G").
    CoverTemplate tray = MakeTemplate(6.5, 91.0, 118, 118);
    tray.Tray = 1;
    tray.Label = 1;
    tray.HoleSize = 41;
    TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120), tray};
    const std::string queue = AddQueue("BatchTray", "photo.ppd");
    UseQueue(queue);
    window.m_selectedTemplate = 1;
    printer.OnPrint();
    ASSERT_EQ(GlobalPrintDialog.GetDevMode()->paper, "CDTrayG");

    // A fixed tray template keeps the tray.
    BatchImageList = {Image("one.bmp", 0x20)};
    // Fixed-template mode takes the window's template 1, so the batch goes to the tray too.
    AnswerPrintDialog(true);
    Batch();
    int job = LastJob(queue);
    ASSERT_GT(job, 0);
    EXPECT_EQ(FinishedJobAttributes(queue, job)["media-source"], "CDTray");

    // Plain covers leave it.
    window.m_selectedTemplate = 0;
    Batch();
    job = LastJob(queue);
    auto attributes = FinishedJobAttributes(queue, job);
    EXPECT_NE(attributes["media"], "CDTrayG");
    EXPECT_NE(attributes["media-source"], "CDTray");
    EXPECT_NE(attributes["media-type"], "CDDVD");
}

}  // namespace
}  // namespace print_test
