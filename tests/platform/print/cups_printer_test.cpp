/*
 * Runs against a private CUPS daemon that SetUp requires before each test, with the Plakato queues
 * installed. It checks that printers are listed sorted with the right default. It checks that
 * LoadPrinter reads each queue's own paper names, slots, media types and resolutions, and that an
 * unknown queue is reported through the error string.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/print/choice_map.h"
#include "platform/print/printer.h"
#include "print_test_support.h"

namespace {

using namespace platform;

class CupsPrinter : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(print_test::UsePrivateCupsd()); }
};

TEST_F(CupsPrinter, ListsTheQueuesAndTheDefault) {
    std::vector<std::string> names = ListPrinters();
    for (const char* queue : {"PlakatoMany", "PlakatoPhoto", "PlakatoPlain", "PlakatoTrayJ"})
        EXPECT_NE(std::find(names.begin(), names.end(), queue), names.end()) << queue;
    // The list has to come back sorted, whatever order the daemon reports its queues in.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(DefaultPrinterName(), "PlakatoPhoto");
}

TEST_F(CupsPrinter, ReadsTheQueuesOwnPaperNames) {
    std::string error;
    auto photo = LoadPrinter("PlakatoPhoto", &error);
    ASSERT_TRUE(photo) << error;
    ASSERT_EQ(photo->papers.size(), 3u);
    // IPP would call this one iso_a4_210x297mm_borderless.
    EXPECT_EQ(photo->papers[2].name, L"CD-R tray G");
    EXPECT_EQ(photo->papers[2].keyword, "CDTrayG");
    // FindDiscTrayPaper gives a pointer into the loaded printer's papers, so it can be compared by
    // address.
    EXPECT_EQ(FindDiscTrayPaper(*photo), &photo->papers[2]);
    EXPECT_EQ(photo->inputSlots.size(), 4u);
    EXPECT_EQ(photo->mediaTypes.size(), 3u);
    EXPECT_EQ(photo->defaultResolution.x, 600);
    EXPECT_EQ(photo->resolutions.size(), 3u);

    auto many = LoadPrinter("PlakatoMany", &error);
    ASSERT_TRUE(many) << error;
    // The disc tray paper of this queue is found among 60 papers, not just the first few.
    EXPECT_EQ(many->papers.size(), 60u);
    ASSERT_TRUE(FindDiscTrayPaper(*many));
    EXPECT_EQ(FindDiscTrayPaper(*many)->name, L"Disc tray Z");

    auto trayJ = LoadPrinter("PlakatoTrayJ", &error);
    ASSERT_TRUE(trayJ) << error;
    EXPECT_EQ(FindDiscTrayPaper(*trayJ)->name, L"Disc tray J");
}

TEST_F(CupsPrinter, UnknownQueueIsAnError) {
    std::string error;
    // A missing queue gives a false result and a non-empty error, never an empty printer.
    EXPECT_FALSE(LoadPrinter("NoSuchQueue", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
