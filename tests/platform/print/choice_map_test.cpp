/*
 * Checks how a printer's PPD choices map to and from the numbers a DeviceMode holds: paper source,
 * media type and print quality, on printers built from test PPD files by PpdPrinter. Forward
 * lookups return a pointer into the printer's own choice vectors, or null when nothing matches.
 * Reverse lookups must round-trip to the same element. JobOptions is checked last: the choices it
 * finds are followed by the fixed orientation, scaling and number-up entries.
 */
#include <gtest/gtest.h>

#include "platform/print/choice_map.h"
#include "print_test_support.h"

namespace {

using namespace platform;
using print_test::PpdPrinter;

// A null result means no choice matched; turning it into a marker string lets each case compare
// plain strings.
std::string KeywordOf(const PrinterChoice* c) {
    return c ? c->keyword : "(default)";
}

TEST(ChoiceMap, PaperSourcesToInputSlots) {
    Printer photo = PpdPrinter("photo.ppd");
    Printer trayJ = PpdPrinter("trayj.ppd");
    Printer plain = PpdPrinter("plain.ppd");
    struct Case {
        const Printer& printer;
        int source;
        const char* slot;
    };
    // The same number can name different keywords on different printers (263 is CDTray on photo,
    // DiscTray on trayJ, nothing on plain), so the lookup goes by the printer's own choices.
    // Neighbours of known numbers (1000 matches but 999 and 1004 do not), 0 and negatives give no
    // choice.
    const Case cases[] = {
        {photo, 7, "Auto"},         {photo, 14, "Cassette"},   {photo, 263, "CDTray"},
        {photo, 1001, "Rear"},      {photo, 1000, "Auto"},     {photo, 0, "(default)"},
        {photo, -1, "(default)"},   {photo, 1, "(default)"},   {photo, 15, "(default)"},
        {photo, 1004, "(default)"}, {photo, 999, "(default)"}, {trayJ, 263, "DiscTray"},
        {plain, 263, "(default)"},  {plain, 7, "(default)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(KeywordOf(InputSlotForSource(c.printer, c.source)), c.slot);
    }
}

TEST(ChoiceMap, MediaTypeNumbersToChoices) {
    Printer photo = PpdPrinter("photo.ppd");
    Printer trayJ = PpdPrinter("trayj.ppd");
    struct Case {
        const Printer& printer;
        int number;
        const char* type;
    };
    // 1001 gives Glossy on photo, and 287 gives a different keyword on each printer, while 3
    // matches only on photo.
    const Case cases[] = {
        {photo, 1, "Plain"},       {photo, 3, "Glossy"},     {photo, 287, "CDDVD"},
        {photo, 2, "(default)"},   {photo, -1, "(default)"}, {photo, 1001, "Glossy"},
        {trayJ, 287, "DiscLabel"}, {trayJ, 3, "(default)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(KeywordOf(MediaTypeForNumber(c.printer, c.number)), c.type);
    }
}

TEST(ChoiceMap, EveryChoiceComesBackAsItsNumber) {
    for (const char* file : {"photo.ppd", "trayj.ppd"}) {
        Printer p = PpdPrinter(file);
        for (const PrinterChoice& slot : p.inputSlots) {
            SCOPED_TRACE(slot.keyword);
            int n = SourceForInputSlot(p, slot.keyword);
            // Compared by address, not keyword: the forward lookup must hand back the very element
            // stored in p.inputSlots.
            EXPECT_EQ(InputSlotForSource(p, n), &slot);
        }
        for (const PrinterChoice& type : p.mediaTypes) {
            SCOPED_TRACE(type.keyword);
            int n = NumberForMediaType(p, type.keyword);
            EXPECT_EQ(MediaTypeForNumber(p, n), &type);
        }
    }
    Printer photo = PpdPrinter("photo.ppd");
    EXPECT_EQ(SourceForInputSlot(photo, "Auto"), 7);
    EXPECT_EQ(SourceForInputSlot(photo, "CDTray"), 263);
    EXPECT_EQ(SourceForInputSlot(photo, "Rear"), 1001);
    // A keyword the printer lacks comes back as -1, not as a choice's number.
    EXPECT_EQ(SourceForInputSlot(photo, "Nowhere"), -1);
    EXPECT_EQ(NumberForMediaType(photo, "CDDVD"), 287);
}

TEST(ChoiceMap, PrintQualities) {
    Printer photo = PpdPrinter("photo.ppd");
    struct Case {
        int quality;
        std::optional<int> ipp;
        const char* resolution;  // nullptr: none named
        int jobDpi;
    };
    // Negative qualities go to IPP print-quality (-4 to 5, -3 to 4, -2 and -1 both to 3), while -5
    // and 0 give none. Positive ones are dpi matched to a resolution keyword; 720 has none, so the
    // job keeps the 600 dpi of every other case.
    const Case cases[] = {
        {-4, 5, nullptr, 600},    {-3, 4, nullptr, 600},       {-2, 3, nullptr, 600},
        {-1, 3, nullptr, 600},    {0, {}, nullptr, 600},       {-5, {}, nullptr, 600},
        {300, {}, "300dpi", 300}, {1200, {}, "1200dpi", 1200}, {720, {}, nullptr, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(IppQualityFor(c.quality), c.ipp);
        const Resolution* r = ResolutionForQuality(photo, c.quality);
        // Both sides fall back to "none" so that a missing resolution and a missing expectation
        // compare equal.
        EXPECT_EQ(r ? r->keyword : "none", c.resolution ? c.resolution : "none");
        DeviceMode mode;
        mode.printQuality = c.quality;
        EXPECT_EQ(JobResolution(photo, mode).x, c.jobDpi);
    }
}

TEST(ChoiceMap, DiscTrayPaperIsFoundByName) {
    struct Case {
        const char* file;
        const wchar_t* paper;  // nullptr: none
    };
    const Case cases[] = {
        {"photo.ppd", L"CD-R tray G"},
        {"trayj.ppd", L"Disc tray J"},
        {"plain.ppd", nullptr},
        {"many.ppd", L"Disc tray Z"},  // the 56th paper
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Printer printer = PpdPrinter(c.file);
        const Paper* p = FindDiscTrayPaper(printer);
        // L"" stands for no paper found on either side, so plain.ppd passes only when nothing is
        // found.
        EXPECT_EQ(p ? p->name : L"", c.paper ? c.paper : L"");
    }

    // The first in the printer's order wins, whichever words it holds, and
    // keeps its own case.
    Printer both = PpdPrinter("plain.ppd");
    both.papers[0].name = L"Label DISC TRAY E";
    both.papers[1].name = L"CD-R Tray G";
    EXPECT_EQ(FindDiscTrayPaper(both), &both.papers[0]);
    // After the swap the CD-R name comes first and is returned: the position among papers decides,
    // not which wording matched.
    std::swap(both.papers[0].name, both.papers[1].name);
    EXPECT_EQ(FindDiscTrayPaper(both)->name, L"CD-R Tray G");
}

TEST(ChoiceMap, JobOptions) {
    Printer photo = PpdPrinter("photo.ppd");
    const JobOptionList fixed = {
        {"orientation-requested", "3"}, {"print-scaling", "none"}, {"number-up", "1"}};
    auto with = [&](JobOptionList first) {
        first.insert(first.end(), fixed.begin(), fixed.end());
        return first;
    };

    // A mode with nothing set still sends a media entry, Letter, and no source, type or quality.
    EXPECT_EQ(JobOptions(photo, {}), with({{"media", "Letter"}}));

    DeviceMode tray;
    tray.paper = "CDTrayG";
    tray.defaultSource = kSourceDiscTray;
    tray.mediaType = kMediaDiscTray;
    tray.orientation = kOrientationPortrait;
    tray.printQuality = kQualityHigh;
    // The source and media type each go out twice, under the IPP attribute name and under the PPD
    // option name. kQualityHigh becomes print-quality 5.
    EXPECT_EQ(JobOptions(photo, tray), with({{"media", "CDTrayG"},
                                             {"media-source", "CDTray"},
                                             {"InputSlot", "CDTray"},
                                             {"media-type", "CDDVD"},
                                             {"MediaType", "CDDVD"},
                                             {"print-quality", "5"}}));

    DeviceMode unknown;
    unknown.paper = "Tabloid";
    unknown.defaultSource = 15;
    unknown.mediaType = -1;
    unknown.printQuality = 1200;
    // An unknown paper falls back to Letter. Source 15 and media -1 match nothing and are dropped.
    // Quality 1200 names a resolution, so printer-resolution is sent and print-quality is not.
    EXPECT_EQ(JobOptions(photo, unknown),
              with({{"media", "Letter"}, {"printer-resolution", "1200dpi"}}));
}

}  // namespace
