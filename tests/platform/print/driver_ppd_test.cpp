// Disc printing as the drivers Debian ships describe it: Gutenprint's disc
// pages and disc slot, ESC/P-R's disc media that its constraints allow
// only on the borderless A4 page; and the resolution of constraints, on
// those PPDs and on small ones of our own.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/print/choice_map.h"
#include "platform/print/constraints.h"
#include "platform/print/disc_pages.h"
#include "platform/print/printer_device_context.h"
#include "print_test_support.h"

namespace {

using platform::DeviceMode;
using platform::Printer;
using print_test::DriverPrinter;

// Driver PPD names that DriverPrinter loads: two with disc pages and a disc slot, one with only a
// disc media.
const char kR300[] = "gutenprint-escp2-r300";
const char kIp4200[] = "gutenprint-bjc-PIXMA-iP4200";
const char kArtisan[] = "escpr-Artisan_730";

std::string KeywordOf(const platform::PrinterChoice* c) {
    return c ? c->keyword : "";
}

// FindDiscPages orders disc pages largest first with the custom size last, and FindDiscPage gives
// the front of that list, or null when the list is empty.
TEST(DriverPpd, DiscPagesLargestFirstCustomLast) {
    struct Case {
        const char* ppd;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {kR300, {"CD5Inch", "CD3Inch", "CDCustom"}},
        {kIp4200, {"CD5Inch", "CD3Inch", "CDCustom"}},
        {kArtisan, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppd);
        Printer printer = DriverPrinter(c.ppd);
        std::vector<std::string> got;
        for (const platform::Paper* p : platform::FindDiscPages(printer))
            got.push_back(p->keyword);
        EXPECT_EQ(got, c.pages);
        const platform::Paper* first = platform::FindDiscPage(printer);
        EXPECT_EQ(first ? first->keyword : "", c.pages.empty() ? "" : c.pages.front());
    }

    // The 5-inch page is the disc's face, imageable to its edges.
    Printer r300 = DriverPrinter(kR300);
    const platform::Paper* cd = platform::FindDiscPage(r300);
    ASSERT_TRUE(cd);
    EXPECT_EQ(cd->name, L"CD - 5 inch");
    EXPECT_EQ(cd->width, 329);
    EXPECT_EQ(cd->length, 329);
    EXPECT_EQ(cd->left, 0);
    EXPECT_EQ(cd->bottom, 0);
    EXPECT_EQ(cd->right, 329);
    EXPECT_EQ(cd->top, 329);
}

TEST(DriverPpd, TrayPaperPrinterHasNoDiscPage) {
    // The tray paper of the test printer is A4-sized: not a disc page.
    Printer photo = print_test::PpdPrinter("photo.ppd");
    EXPECT_EQ(platform::FindDiscPage(photo), nullptr);
    EXPECT_EQ(platform::FindDiscPage(DriverPrinter(kArtisan)), nullptr);
}

TEST(DriverPpd, IsDiscPageNeedsASquareNamingADisc) {
    struct Case {
        const char* keyword;
        const wchar_t* name;
        double width, length;
        bool disc;
    };
    // Both a disc-like name and a near-square size are needed: 340.2 by 340 still passes, "Square"
    // fails for its name, and the tray paper fails for its shape although it names a CD. "Diskette
    // label" passes.
    const Case cases[] = {
        {"CD5Inch", L"CD - 5 inch", 329, 329, true},
        {"Disc120", L"Printable disc", 340.2, 340, true},
        {"DVD", L"DVD label", 340, 340, true},
        {"Square", L"Square 5 x 5", 360, 360, false},
        {"CDTrayG", L"CD-R tray G", 595, 842, false},
        {"Label", L"Diskette label", 200, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        platform::Paper p;
        p.keyword = c.keyword;
        p.name = c.name;
        p.width = c.width;
        p.length = c.length;
        EXPECT_EQ(platform::IsDiscPage(p), c.disc);
    }
}

TEST(DriverPpd, DiscSlotAndDiscMedia) {
    struct Case {
        const char* ppd;
        std::string slot;
        std::string media;
    };
    // An empty string marks no match: r300 has a disc slot but no disc media, and the Artisan has
    // the opposite.
    const Case cases[] = {
        {kR300, "CD", ""},
        {kIp4200, "CD", "CD"},
        {kArtisan, "", "CDDVD_HIGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppd);
        Printer printer = DriverPrinter(c.ppd);
        EXPECT_EQ(KeywordOf(platform::InputSlotForSource(printer, platform::kSourceDiscTray)),
                  c.slot);
        EXPECT_EQ(KeywordOf(platform::MediaTypeForNumber(printer, platform::kMediaDiscTray)),
                  c.media);
    }
}

TEST(DriverPpd, DiscMediaConflictsWithEveryPageButBorderlessA4) {
    Printer artisan = DriverPrinter(kArtisan);
    struct Case {
        const char* paper;
        bool discConflicts;
        bool plainConflicts;  // the printer's default media
    };
    // The printer's default media itself conflicts with TLetter, 4X6FULL and TA4. So disc media is
    // free only on TA4, and the default media only on A4 and Letter.
    const Case cases[] = {
        {"A4", true, false},     {"Letter", true, false}, {"TLetter", true, true},
        {"4X6FULL", true, true}, {"TA4", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        DeviceMode mode;
        mode.paper = c.paper;
        mode.mediaType = platform::kMediaDiscTray;
        EXPECT_EQ(platform::HasConflicts(artisan, mode), c.discConflicts);
        // Reset means the printer's default media is used.
        mode.mediaType.reset();
        EXPECT_EQ(platform::HasConflicts(artisan, mode), c.plainConflicts);
    }
}

TEST(DriverPpd, ResolvingKeepsTheDiscMediaAndFindsItsPage) {
    Printer artisan = DriverPrinter(kArtisan);
    for (const char* start : {"A4", "Letter"}) {
        SCOPED_TRACE(start);
        DeviceMode mode;
        mode.paper = start;
        mode.mediaType = platform::kMediaDiscTray;
        mode.printQuality = platform::kQualityHigh;
        // The third argument names the option to keep. Keeping MediaType moves the paper to TA4
        // and leaves the unrelated quality alone.
        ASSERT_TRUE(platform::ResolveConflicts(artisan, mode, "MediaType"));
        EXPECT_EQ(mode.paper, "TA4");
        EXPECT_EQ(mode.mediaType, platform::kMediaDiscTray);
        EXPECT_EQ(mode.printQuality, platform::kQualityHigh);
        EXPECT_FALSE(platform::HasConflicts(artisan, mode));
    }

    // Keeping the paper instead changes the media to one allowed there.
    DeviceMode mode;
    mode.paper = "A4";
    mode.mediaType = platform::kMediaDiscTray;
    ASSERT_TRUE(platform::ResolveConflicts(artisan, mode, "PageSize"));
    EXPECT_EQ(mode.paper, "A4");
    ASSERT_TRUE(mode.mediaType);
    // Only that the disc media was given up is checked; which media replaces it is not fixed here.
    EXPECT_NE(KeywordOf(platform::MediaTypeForNumber(artisan, *mode.mediaType)), "CDDVD_HIGH");
    EXPECT_FALSE(platform::HasConflicts(artisan, mode));
}

TEST(DriverPpd, JobNeverGoesOutWithConflictingChoices) {
    // The user picked A4 in the dialog, the template the disc media: the
    // page is drawn, and the job sent, on the page the disc media allows.
    DeviceMode mode;
    mode.paper = "A4";
    mode.mediaType = platform::kMediaDiscTray;
    // The context resolves conflicts as it is built, keeping the media: mode, paper and caps all
    // show TA4, with a zero offset on that page.
    platform::PrinterDeviceContext job(DriverPrinter(kArtisan), mode);
    EXPECT_EQ(job.mode().paper, "TA4");
    EXPECT_EQ(job.paper().keyword, "TA4");
    EXPECT_EQ(job.caps().offsetX, 0);
    EXPECT_FALSE(platform::HasConflicts(job.printer(), job.mode()));

    // Without the disc media the paper is kept and the media gives way.
    mode.paper = "TA4";
    mode.mediaType.reset();
    // TA4 conflicts with the default media, per the table above; here the resolution keeps the
    // paper.
    platform::PrinterDeviceContext plain(DriverPrinter(kArtisan), mode);
    EXPECT_EQ(plain.paper().keyword, "TA4");
    EXPECT_FALSE(platform::HasConflicts(plain.printer(), plain.mode()));
}

TEST(DriverPpd, GutenprintDiscChoicesGoTogether) {
    for (const char* ppd : {kR300, kIp4200}) {
        SCOPED_TRACE(ppd);
        Printer printer = DriverPrinter(ppd);
        DeviceMode mode;
        mode.paper = "CD5Inch";
        mode.defaultSource = platform::kSourceDiscTray;
        mode.mediaType = platform::kMediaDiscTray;
        // Choices that already fit together must come through resolving unchanged and still count
        // as success.
        DeviceMode before = mode;
        EXPECT_FALSE(platform::HasConflicts(printer, mode));
        EXPECT_TRUE(platform::ResolveConflicts(printer, mode, "MediaType"));
        EXPECT_EQ(mode, before);
    }
}

TEST(DriverPpd, PrinterWithoutDescriptionHasNoConstraints) {
    // A printer made by hand, with no PPD behind it, has nothing to conflict with, so any mode
    // passes and resolves.
    Printer printer;
    printer.name = "Bare";
    printer.papers.push_back({"A4", L"A4", 595, 842, 0, 0, 595, 842});
    DeviceMode mode;
    mode.mediaType = platform::kMediaDiscTray;
    EXPECT_FALSE(platform::HasConflicts(printer, mode));
    EXPECT_TRUE(platform::ResolveConflicts(printer, mode, "MediaType"));
}

TEST(DriverPpd, OtherOptionsThatLiftAConstraintGoWithTheJob) {
    // Glossy paper does not go through the duplexer, which is on by
    // default: the duplexer is turned off, the paper stays.
    Printer duplex = print_test::PpdPrinter("duplex.ppd");
    DeviceMode mode;
    mode.mediaType = 3;  // glossy
    ASSERT_TRUE(platform::HasConflicts(duplex, mode));
    ASSERT_TRUE(platform::ResolveConflicts(duplex, mode, "PageSize"));
    EXPECT_EQ(mode.mediaType, 3);
    using Choices = std::vector<std::pair<std::string, std::string>>;
    // Options that had to change to lift a constraint are kept in ppdChoices, and JobOptions sends
    // them with the job.
    EXPECT_EQ(mode.ppdChoices, (Choices{{"Duplex", "None"}}));
    EXPECT_FALSE(platform::HasConflicts(duplex, mode));
    platform::JobOptionList options = platform::JobOptions(duplex, mode);
    EXPECT_NE(std::find(options.begin(), options.end(),
                        std::pair<std::string, std::string>("Duplex", "None")),
              options.end());

    // Worked out anew: plain paper needs none of it.
    mode.mediaType.reset();
    // ppdChoices is worked out again on each resolve, not added to, so it empties when nothing
    // needs changing.
    ASSERT_TRUE(platform::ResolveConflicts(duplex, mode, "PageSize"));
    EXPECT_TRUE(mode.ppdChoices.empty());
}

TEST(DriverPpd, ConflictingDefaultsCannotBeResolved) {
    Printer broken = print_test::PpdPrinter("conflicting.ppd");
    DeviceMode mode;
    mode.copies = 2;
    EXPECT_TRUE(platform::HasConflicts(broken, mode));
    // When the defaults conflict with each other, resolving fails and leaves the mode as it was:
    // copies stay 2 and the paper stays unset.
    EXPECT_FALSE(platform::ResolveConflicts(broken, mode, "PageSize"));
    EXPECT_EQ(mode.copies, 2);
    EXPECT_EQ(mode.paper, std::nullopt);
}

}  // namespace
