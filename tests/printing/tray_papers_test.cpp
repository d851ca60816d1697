// Disc-tray papers as drivers name them, on queues of PPDs the test writes:
// the tray paper is found among papers that only look like one, its letter
// is learnt, and the label lands at that tray family's place.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "../platform/print/print_test_support.h"
#include "disc_measure.h"
#include "platform/print/choice_map.h"
#include "platform/text/codecs.h"
#include "print_fixture.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"

namespace print_test {
namespace {

struct PpdPaper {
    std::string keyword;
    std::string name;
    int width, length;  // points; the whole of it imageable
};

// Papers that are no disc tray, though their names come close.
const PpdPaper kLookAlikes[] = {
    {"Tray2", "Tray 2", 595, 842},
    {"MPTray", "Multi-purpose tray", 595, 842},
    {"CDCaseInsert", "CD case insert", 340, 680},
};

// A pass-through printer with A4, the look-alikes and `papers`, a disc
// slot and a disc media type; written to `path`.
void WritePpd(const std::string& path, const std::vector<PpdPaper>& papers) {
    std::vector<PpdPaper> all = {{"A4", "A4", 595, 842}};
    all.insert(all.end(), std::begin(kLookAlikes), std::end(kLookAlikes));
    all.insert(all.end(), papers.begin(), papers.end());
    std::ofstream out(path);
    out << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"TRAYS.PPD\"\n*Manufacturer: \"Plakato Test\"\n"
           "*Product: \"(Plakato Test Trays)\"\n*ModelName: \"Plakato Test Trays\"\n"
           "*ShortNickName: \"Plakato Test Trays\"\n*NickName: \"Plakato Test Trays\"\n"
           "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
           "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
           "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsVersion: 2.4\n"
           "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n";
    for (const char* option : {"PageSize", "PageRegion"}) {
        out << "*OpenUI *" << option << ": PickOne\n*OrderDependency: 10 AnySetup *" << option
            << "\n*Default" << option << ": A4\n";
        for (const PpdPaper& p : all)
            out << "*" << option << " " << p.keyword << "/" << p.name << ": \"<</PageSize["
                << p.width << " " << p.length << "]>>setpagedevice\"\n";
        out << "*CloseUI: *" << option << "\n";
    }
    out << "*DefaultImageableArea: A4\n";
    for (const PpdPaper& p : all)
        out << "*ImageableArea " << p.keyword << "/" << p.name << ": \"0 0 " << p.width << " "
            << p.length << "\"\n";
    out << "*DefaultPaperDimension: A4\n";
    for (const PpdPaper& p : all)
        out << "*PaperDimension " << p.keyword << "/" << p.name << ": \"" << p.width << " "
            << p.length << "\"\n";
    out << "*OpenUI *InputSlot: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n"
           "*DefaultInputSlot: Auto\n*InputSlot Auto/Automatic: \"\"\n"
           "*InputSlot CDTray/CD/DVD Tray: \"\"\n*CloseUI: *InputSlot\n"
           "*OpenUI *MediaType: PickOne\n*OrderDependency: 30 AnySetup *MediaType\n"
           "*DefaultMediaType: Plain\n*MediaType Plain/Plain Paper: \"\"\n"
           "*MediaType CDDVD/Printable CD or DVD: \"\"\n*CloseUI: *MediaType\n"
           "*DefaultResolution: 600dpi\n";
    ASSERT_TRUE(out.good()) << path;
}

class TrayPapersTest : public PrintingTest {
  protected:
    void SetUp() override {
        PrintingTest::SetUp();
        FillDiscTrayTable();
        char name[] = "/tmp/plakato-trays-XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        dir_ = name;
    }
    void TearDown() override {
        unlink(SavedFile().c_str());
        for (const std::string& f : written_)
            unlink(f.c_str());
        rmdir(dir_.c_str());
        PrintingTest::TearDown();
    }

    // The printer of a PPD with the tray paper `tray` after the
    // look-alikes.
    std::string Ppd(const PpdPaper& tray) {
        std::string path = dir_ + "/" + tray.keyword + ".ppd";
        WritePpd(path, {tray});
        written_.push_back(path);
        return path;
    }

    // A disc label for the tray, at the G family's place.
    static CoverTemplate DiscTemplate() {
        CoverTemplate t = MakeTemplate(6.5, 91.0, 110, 110);
        t.Tray = 1;
        t.Label = 1;
        t.HoleSize = 41;
        return t;
    }
    static std::string SavedFile() { return platform::ToUtf8(UserTemplateFilePath()); }

    std::string dir_;
    std::vector<std::string> written_;
    OwnAppFolder appFolder;
};

struct TrayCase {
    PpdPaper paper;
    const wchar_t* letter;  // empty: none learnt
    double left, top;       // where the label goes, mm
};

// Each at its family's place; without a letter at the remembered G's.
const TrayCase kTrays[] = {
    {{"CDTrayA", "CD-R tray A", 595, 842}, L"A", 6.6, 91.9},
    {{"DiscTrayE", "Disc Tray E (CD/DVD)", 612, 1000}, L"E", 25.6, 113.9},
    {{"CDDVDTrayF", "CD/DVD Tray (Type F)", 595, 842}, L"F", 6.4, 90.5},
    {{"DiscTrayTypeF", "Disc Tray (Type F)", 595, 842}, L"F", 6.4, 90.5},
    {{"FTray", "F-Tray CD/DVD", 595, 842}, L"F", 6.4, 90.5},
    {{"TrayJ", "Tray J - CD/DVD", 595, 842}, L"J", 6.1, 60.9},
    {{"CDDVDTray", "CD/DVD tray", 595, 842}, L"", 6.5, 91.0},
};

TEST_F(TrayPapersTest, TheTrayPaperIsFoundAmongLookAlikes) {
    for (const TrayCase& c : kTrays) {
        SCOPED_TRACE(c.paper.name);
        std::optional<platform::Printer> p = platform::LoadPrinterFromPpd("Trays", Ppd(c.paper));
        ASSERT_TRUE(p);
        const platform::Paper* tray = platform::FindDiscTrayPaper(*p);
        ASSERT_TRUE(tray);
        EXPECT_EQ(tray->keyword, c.paper.keyword);
        EXPECT_EQ(TrayLetter(tray->name), c.letter);
    }
    // Without a tray paper: none of the look-alikes stands in for one.
    std::string path = dir_ + "/lookalikes.ppd";
    WritePpd(path, {});
    written_.push_back(path);
    std::optional<platform::Printer> p = platform::LoadPrinterFromPpd("LookAlikes", path);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->papers.size(), 4u);
    EXPECT_EQ(platform::FindDiscTrayPaper(*p), nullptr);
    EXPECT_EQ(DiscWayOf(*p), DiscWay::DiscMedia);
}

TEST_F(TrayPapersTest, TheLabelGoesToTheLearntTraysPlace) {
    ASSERT_TRUE(UsePrivateCupsd());
    OptMaskPrintJobName = 0;
    window.m_coverFileName = L"disc.png";
    for (const TrayCase& c : kTrays) {
        SCOPED_TRACE(c.paper.name);
        unlink(SavedFile().c_str());
        OptCurrentTray = L"G";
        DiscTrayPaperName.clear();
        TemplateList.m_templates = {DiscTemplate()};
        window.m_selectedTemplate = 0;
        CoverImage = SolidPicture(60, 60, 0x000000);
        const std::string queue = AddQueueWithPpd("Trays", Ppd(c.paper));
        UseQueue(queue);
        printer.OnPrint();
        const int job = LastJob(queue);
        ASSERT_GT(job, 0);
        auto attributes = FinishedJobAttributes(queue, job);
        EXPECT_EQ(attributes["media"], c.paper.keyword);
        EXPECT_EQ(attributes["media-source"], "CDTray");
        EXPECT_EQ(attributes["media-type"], "CDDVD");

        // Learnt, and saved only when it moved the template.
        const bool learnt = *c.letter != 0;
        EXPECT_EQ(OptCurrentTray, learnt ? c.letter : L"G");
        EXPECT_EQ(DiscTrayPaperName, platform::FromUtf8(c.paper.name));
        EXPECT_EQ(TemplateList.m_templates[0].X, c.left);
        EXPECT_EQ(TemplateList.m_templates[0].Y, c.top);
        EXPECT_EQ(access(SavedFile().c_str(), F_OK), learnt ? 0 : -1);

        // The label's outline where the family puts it, on the page: the
        // render reaches 5 mm past it on every side.
        const double mm = 600 / 25.4;
        const int x0 = static_cast<int>((c.left - 5) * mm), y0 = static_cast<int>((c.top - 5) * mm);
        const int side = static_cast<int>(120 * mm);
        RgbPixels part = RenderPdfRgb(OutputPath(queue), 600, x0, y0, side, side);
        ASSERT_EQ(part.width, side);
        DiscMeasure m = MeasureDisc(part);
        EXPECT_NEAR((x0 + m.left) / mm, c.left, kEdgeMm);
        EXPECT_NEAR((y0 + m.top) / mm, c.top, kEdgeMm);
        EXPECT_NEAR((m.right - m.left) / mm, 110, kEdgeMm);
        EXPECT_NEAR((m.holeRight - m.holeLeft) / mm, 41, kEdgeMm);
    }
}

}  // namespace
}  // namespace print_test
