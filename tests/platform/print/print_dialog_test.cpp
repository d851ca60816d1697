#include <gtest/gtest.h>

#include <functional>

#include "platform/print/print_dialog.h"
#include "print_test_support.h"

namespace {

using namespace platform;

// Answers the next print dialog as a user would: once it shows `printer`
// with its options loaded, runs `change` (if any), then gives `response`.
class Answer {
  public:
    Answer(std::string printer, int response, std::function<void(GtkPrintUnixDialog*)> change = {})
        : printer_(std::move(printer)), response_(response), change_(std::move(change)) {
        source_ = g_timeout_add(50, &Answer::Tick, this);
    }
    ~Answer() {
        if (source_)
            g_source_remove(source_);
    }
    bool answered() const { return answered_; }

  private:
    static gboolean Tick(gpointer self) { return static_cast<Answer*>(self)->Poll(); }

    gboolean Poll() {
        GtkPrintUnixDialog* dialog = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
            if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
                dialog = GTK_PRINT_UNIX_DIALOG(w->data);
        g_list_free(windows);
        if (!dialog)
            return G_SOURCE_CONTINUE;
        if (++ticks_ > 400) {  // never ready: give up instead of hanging
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            source_ = 0;
            return G_SOURCE_REMOVE;
        }
        GtkPrinter* selected = gtk_print_unix_dialog_get_selected_printer(dialog);
        if (!selected || printer_ != gtk_printer_get_name(selected) ||
            !gtk_printer_has_details(selected))
            return G_SOURCE_CONTINUE;
        if (change_) {
            change_(dialog);
            change_ = {};
            settle_ = 10;  // let the dialog take the change in
        }
        if (settle_-- > 0)
            return G_SOURCE_CONTINUE;
        answered_ = true;
        gtk_dialog_response(GTK_DIALOG(dialog), response_);
        source_ = 0;
        return G_SOURCE_REMOVE;
    }

    std::string printer_;
    int response_;
    std::function<void(GtkPrintUnixDialog*)> change_;
    guint source_ = 0;
    int ticks_ = 0;
    int settle_ = 2;
    bool answered_ = false;
};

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

}  // namespace
