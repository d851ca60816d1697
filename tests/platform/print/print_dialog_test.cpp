#include <gtest/gtest.h>

#include <functional>

#include "dialog_answer.h"
#include "platform/print/print_dialog.h"
#include "print_test_support.h"

namespace {

using namespace platform;

using Answer = print_test::DialogAnswer;

class PrintDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(print_test::UsePrivateCupsd());
        if (!gtk_init_check(nullptr, nullptr))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(dialog_.GetDefaults());
        ASSERT_EQ(dialog_.printerName(), "PlakatoPhoto");
        ASSERT_TRUE(dialog_.GetDevMode());
        EXPECT_EQ(*dialog_.GetDevMode(), DeviceMode{});
    }

    static DeviceMode TrayMode() {
        DeviceMode mode;
        mode.paper = "CDTrayG";
        mode.defaultSource = kSourceDiscTray;
        mode.mediaType = kMediaDiscTray;
        mode.orientation = kOrientationPortrait;
        mode.printQuality = kQualityHigh;
        return mode;
    }

    PrintDialog dialog_;
};

TEST_F(PrintDialogTest, PrintKeepsTheSeededChoices) {
    *dialog_.GetDevMode() = TrayMode();
    Answer answer("PlakatoPhoto", GTK_RESPONSE_OK);
    EXPECT_EQ(dialog_.DoModal(), kDialogOk);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(dialog_.printerName(), "PlakatoPhoto");
    DeviceMode want = TrayMode();
    want.copies = 1;
    EXPECT_EQ(*dialog_.GetDevMode(), want);

    // The next job starts where this one ended.
    EXPECT_TRUE(dialog_.GetDefaults());
    EXPECT_EQ(*dialog_.GetDevMode(), want);
    auto dc = dialog_.CreatePrinterDC();
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->caps().physicalWidth, 4958);  // the tray paper
}

TEST_F(PrintDialogTest, CancelChangesNothing) {
    *dialog_.GetDevMode() = TrayMode();
    Answer answer("PlakatoPhoto", GTK_RESPONSE_CANCEL);
    EXPECT_EQ(dialog_.DoModal(), kDialogCancel);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(*dialog_.GetDevMode(), TrayMode());
}

// The dialog's answer is read from its own option widgets: choices other
// than the printer's defaults go through them and come back, and a change
// made while it is open (here the copies) is taken.
TEST_F(PrintDialogTest, TheDialogsChoicesComeBack) {
    DeviceMode& seeded = *dialog_.GetDevMode();
    seeded.defaultSource = 1001;  // Rear: the second slot
    seeded.mediaType = 3;         // Glossy
    seeded.printQuality = 1200;
    Answer answer("PlakatoPhoto", GTK_RESPONSE_OK, [](GtkPrintUnixDialog* d) {
        GtkPrintSettings* s = gtk_print_unix_dialog_get_settings(d);
        gtk_print_settings_set_n_copies(s, 3);
        gtk_print_unix_dialog_set_settings(d, s);
        g_object_unref(s);
    });
    EXPECT_EQ(dialog_.DoModal(), kDialogOk);
    EXPECT_TRUE(answer.answered());
    const DeviceMode& mode = *dialog_.GetDevMode();
    EXPECT_EQ(mode.defaultSource, 1001);
    EXPECT_EQ(mode.mediaType, 3);
    EXPECT_EQ(mode.printQuality, 1200);
    EXPECT_EQ(mode.copies, 3);
    EXPECT_EQ(mode.paper, "Letter");
}

// The disc choices of the drivers' own PPDs go into GTK's dialog, its
// page setup included, and come back as they went in.
TEST_F(PrintDialogTest, DriversDiscChoicesComeBack) {
    struct Case {
        const char* ppd;
        DeviceMode mode;
    };
    DeviceMode cdPage;
    cdPage.paper = "CD5Inch";
    cdPage.defaultSource = kSourceDiscTray;
    cdPage.mediaType = kMediaDiscTray;
    cdPage.orientation = kOrientationPortrait;
    DeviceMode discMedia;
    discMedia.paper = "TA4";
    discMedia.mediaType = kMediaDiscTray;
    discMedia.orientation = kOrientationPortrait;
    const Case cases[] = {
        {"gutenprint-bjc-PIXMA-iP4200", cdPage},
        {"escpr-Artisan_730", discMedia},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppd);
        std::string queue = print_test::AddQueueWithPpd("Dialog", print_test::DriverPpdPath(c.ppd));
        dialog_.HoldForTests(queue, c.mode);
        Answer answer(queue, GTK_RESPONSE_OK);
        EXPECT_EQ(dialog_.DoModal(), kDialogOk);
        EXPECT_TRUE(answer.answered());
        DeviceMode want = c.mode;
        want.copies = 1;
        EXPECT_EQ(*dialog_.GetDevMode(), want);
    }
}

// Another printer chosen in the dialog is seeded with what the preparation
// gives for it, and the dialog hands that back.
TEST_F(PrintDialogTest, AnotherPrinterChosenInTheDialogIsPreparedForIt) {
    *dialog_.GetDevMode() = TrayMode();
    std::vector<std::string> prepared;
    auto prepare = [&](const Printer& printer) {
        prepared.push_back(printer.name);
        DeviceMode mode = TrayMode();
        mode.paper = "DiscTrayJ";
        return mode;
    };
    Answer answer(
        "PlakatoPhoto", GTK_RESPONSE_OK,
        [](GtkPrintUnixDialog* d) { EXPECT_TRUE(print_test::ChoosePrinter(d, "PlakatoTrayJ")); },
        "PlakatoTrayJ");
    EXPECT_EQ(dialog_.DoModal(nullptr, prepare), kDialogOk);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(prepared, std::vector<std::string>{"PlakatoTrayJ"});
    EXPECT_EQ(dialog_.printerName(), "PlakatoTrayJ");
    const DeviceMode& mode = *dialog_.GetDevMode();
    EXPECT_EQ(mode.paper, "DiscTrayJ");
    EXPECT_EQ(mode.defaultSource, kSourceDiscTray);
    EXPECT_EQ(mode.mediaType, kMediaDiscTray);
    auto dc = dialog_.CreatePrinterDC();
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->caps().physicalHeight, 3900);  // 936 points at 300 dpi
}

}  // namespace
