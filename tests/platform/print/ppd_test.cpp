/*
 * Checks how PPD files from the test directory become platform::Printer values. It covers papers
 * with their names, sizes and four edge values in file order, and input slots, media types and
 * resolutions with their defaults. It also covers the empty lists of a file without options, a
 * sixty-paper list kept whole, load failures that report an error, and which resolution keywords
 * ParseResolution accepts.
 */
#include <gtest/gtest.h>

#include "platform/print/printer.h"
#include "print_test_support.h"

namespace {

using platform::Paper;
using platform::ParseResolution;
using print_test::PpdPrinter;

TEST(PpdPrinter, PhotoPrinterPapersSlotsMediaAndResolutions) {
    platform::Printer p = PpdPrinter("photo.ppd", "Photo");
    EXPECT_EQ(p.name, "Photo");

    struct Case {
        std::string keyword;
        std::wstring name;
        double width, length, left, bottom, right, top;
    };
    // The rows must follow the order in which the loader lists the papers, because they are
    // compared by index.
    const Case papers[] = {
        {"Letter", L"US Letter", 612, 792, 18, 36, 594, 756},
        {"A4", L"A4", 595, 842, 12, 24, 583, 818},
        {"CDTrayG", L"CD-R tray G", 595, 842, 0, 0, 595, 842},
    };
    // This is an ASSERT rather than an EXPECT, so the indexed loop below never reads past the end
    // of p.papers when the count is wrong.
    ASSERT_EQ(p.papers.size(), std::size(papers));
    for (size_t i = 0; i < std::size(papers); ++i) {
        const Paper& got = p.papers[i];
        const Case& want = papers[i];
        // Each failure inside the loop carries the paper keyword, so a mismatch names its row.
        SCOPED_TRACE(want.keyword);
        EXPECT_EQ(got.keyword, want.keyword);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.length, want.length);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.bottom, want.bottom);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.top, want.top);
    }
    EXPECT_EQ(p.defaultPaper, "Letter");

    // The generic lambda works for any list whose elements have a keyword member, so slots, media
    // types and resolutions share it.
    auto keywords = [](const auto& list) {
        std::vector<std::string> k;
        for (const auto& c : list)
            k.push_back(c.keyword);
        return k;
    };
    EXPECT_EQ(keywords(p.inputSlots),
              (std::vector<std::string>{"Auto", "Rear", "Cassette", "CDTray"}));
    // The slot's shown text differs from its keyword, so both fields are checked.
    EXPECT_EQ(p.inputSlots[3].text, L"CD/DVD Tray");
    EXPECT_EQ(p.defaultInputSlot, "Auto");
    EXPECT_EQ(keywords(p.mediaTypes), (std::vector<std::string>{"Plain", "Glossy", "CDDVD"}));
    EXPECT_EQ(p.defaultMediaType, "Plain");
    EXPECT_EQ(keywords(p.resolutions), (std::vector<std::string>{"300dpi", "600dpi", "1200dpi"}));
    EXPECT_EQ(p.defaultResolution.x, 600);
    EXPECT_EQ(p.defaultResolution.y, 600);
}

// A file with papers but no slot, media or resolution choices gives empty lists, while the default
// entries still fill the defaults.
TEST(PpdPrinter, PrinterWithoutOptionsFallsBackToItsDefaults) {
    platform::Printer p = PpdPrinter("plain.ppd");
    EXPECT_EQ(p.papers.size(), 2u);
    EXPECT_EQ(p.defaultPaper, "A4");
    EXPECT_TRUE(p.inputSlots.empty());
    EXPECT_TRUE(p.mediaTypes.empty());
    EXPECT_TRUE(p.resolutions.empty());
    EXPECT_EQ(p.defaultResolution.x, 300);  // *DefaultResolution without choices
}

TEST(PpdPrinter, KeepsEveryPaperOfALongList) {
    platform::Printer p = PpdPrinter("many.ppd");
    // The ASSERT guards the indexed reads below at 55 and 59.
    ASSERT_EQ(p.papers.size(), 60u);
    EXPECT_EQ(p.papers[55].name, L"Disc tray Z");
    EXPECT_EQ(p.papers[59].keyword, "Card60");
}

TEST(PpdPrinter, UnreadableFilesAreErrors) {
    std::string error;
    // Both a missing file and a readable file that is not a PPD must fail and fill error. Clearing
    // the message in between keeps the second check from passing on the first message.
    EXPECT_FALSE(platform::LoadPrinterFromPpd("X", "/nonexistent/x.ppd", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(
        platform::LoadPrinterFromPpd("X", print_test::PpdPath("../CMakeLists.txt"), &error));
    EXPECT_FALSE(error.empty());
}

// Accepted values run from 1 to 100000 inclusive. "300x600dpi" gives x 300 and y 600. A missing
// number, a missing "dpi", another unit, a trailing space, a sign and overflow are all rejected.
TEST(ParseResolution, AcceptsOnlyDotsPerInch) {
    struct Case {
        const char* text;
        int x, y;  // 0: rejected
    };
    const Case cases[] = {
        {"600dpi", 600, 600}, {"300x600dpi", 300, 600},
        {"1dpi", 1, 1},       {"100000dpi", 100000, 100000},
        {"100001dpi", 0, 0},  {"0dpi", 0, 0},
        {"-300dpi", 0, 0},    {"600", 0, 0},
        {"600dpcm", 0, 0},    {"x600dpi", 0, 0},
        {"600xdpi", 0, 0},    {"600dpi ", 0, 0},
        {"", 0, 0},           {"99999999999dpi", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = ParseResolution(c.text);
        if (c.x == 0) {
            EXPECT_FALSE(r);
        } else {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->x, c.x);
            EXPECT_EQ(r->y, c.y);
            // The parsed value keeps the whole input text as its keyword.
            EXPECT_EQ(r->keyword, c.text);
        }
    }
}

}  // namespace
