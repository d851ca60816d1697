// The dialogs in languages of other scripts and lengths, on a display of
// their own (one Xvfb for all): each is shown with the shipped translation
// file and its picture is left in the build folder's screenshots, for a
// person to look at. Cut texts and glyphs a font lacks show there.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/online/about_dialog.h"
#include "app/dialogs/batch_printing_dialog.h"
#include "app/template_editor/format_edit_dialog.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/second_image_dialog.h"
#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "config/settings.h"
#include "controls/scale.h"
#include "platform/text/codecs.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/resources.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"
#include "tests/support/private_display.h"
#include "tests/support/run_loop.h"

namespace {

const std::filesystem::path kShots =
    (std::filesystem::path(PLAKATO_BIN_DIR) / ".." / "screenshots").lexically_normal();

// Saves what the screen shows of `top`'s window; false when it could not.
bool SaveWindow(platform::GtkHost& host, platform::Window& top, const std::string& path) {
    GtkWidget* layer = host.NativeLayer(top);
    if (!layer) {
        return false;
    }
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(layer));
    if (!window) {
        return false;
    }
    gdk_display_sync(gdk_display_get_default());
    GdkPixbuf* picture = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                                    gdk_window_get_height(window));
    if (!picture) {
        return false;
    }
    const bool saved = gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
    return saved;
}

// Runs the loop until `top`'s window has stopped changing: GTK applies
// styles and sizes in its frames, which follow one another until the
// layout holds; 50 ms (three frames) without one ends the wait.
bool Settle(GtkWidget* top) {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(top);
    if (!clock) {
        return false;
    }
    return test_support::RunLoopUntil(
        [clock] {
            test_support::RunLoopUntilIdle();
            const gint64 frame = gdk_frame_clock_get_frame_counter(clock);
            return !test_support::RunLoopUntil(
                [clock, frame] { return gdk_frame_clock_get_frame_counter(clock) != frame; },
                std::chrono::milliseconds(50));
        },
        std::chrono::seconds(5));
}

// Runs `dialog` until it has been drawn and everything pending is done,
// saves its picture and ends it; true when the picture was saved.
bool Shoot(platform::GtkHost& host, platform::Dialog& dialog, const std::string& path) {
    bool saved = false;
    struct Step {
        std::function<void()> run;
    } step{[&] {
        if (!dialog.IsRunning() || !host.IsDrawn(dialog)) {
            return;
        }
        GtkWidget* layer = host.NativeLayer(dialog);
        saved = layer && Settle(gtk_widget_get_toplevel(layer)) && SaveWindow(host, dialog, path);
        dialog.EndDialog(platform::kIdCancel);
    }};
    // Below the redraws' priority, so that it never keeps them from running.
    const guint source = g_timeout_add_full(
        G_PRIORITY_LOW, 20,
        [](gpointer data) -> gboolean {
            static_cast<Step*>(data)->run();
            return G_SOURCE_CONTINUE;
        },
        &step, nullptr);
    const guint deadline = g_timeout_add_seconds(
        20,
        [](gpointer data) -> gboolean {
            static_cast<platform::Dialog*>(data)->EndDialog(-5);
            return G_SOURCE_REMOVE;
        },
        &dialog);
    const int result = dialog.DoModal();
    g_source_remove(source);
    if (result != -5) {
        g_source_remove(deadline);
    }
    return saved;
}

TEST(DialogsInLanguages, EachDialogIsPicturedInFourLanguages) {
    ASSERT_NE(test_support::PrivateDisplay::Get(), nullptr) << "no display of our own";
    // No printer: the template editor's lists stay empty and nothing waits.
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    // The build tree holds the files the program ships; nothing is written.
    SetAppFolderForTest(platform::FromUtf8(PLAKATO_BIN_DIR));
    SetSettingsTextForTest(nullptr);
    SetDefaultTexts();
    ReadOptionValues();
    FillDiscTrayTable();
    ASSERT_TRUE(ReadTemplateFile(platform::FromUtf8(PLAKATO_BIN_DIR) + L"/Defaults.dat"));
    OptPrintJobName = L"Microsoft Word - Document1";
    platform::InstallResourceImages();
    platform::GtkHost host;
    SetDisplayScale(host.ScreenDpi());
    std::filesystem::create_directories(kShots);

    struct Language {
        int number;
        const char* name;
    };
    struct Kind {
        const char* name;
        std::function<bool(const std::string&)> shoot;
    };
    auto shootAs = [&host]<typename D>(D*) {
        return [&host](const std::string& path) {
            D dialog;
            return Shoot(host, dialog, path);
        };
    };
    const Kind kinds[] = {
        {"settings", shootAs(static_cast<COptionsDialog*>(nullptr))},
        {"second-image", shootAs(static_cast<CSecondImageDialog*>(nullptr))},
        {"batch-printing", shootAs(static_cast<CBatchPrintingDialog*>(nullptr))},
        {"about", shootAs(static_cast<CAboutDialog*>(nullptr))},
        {"template-editor", shootAs(static_cast<CFormatEditDialog*>(nullptr))},
    };
    for (const Language& language :
         {Language{0, "English"}, Language{6, "German"}, Language{9, "Russian"},
          Language{24, "Arabic"}, Language{22, "Japanese"}}) {
        LanguageTable.SetLanguage(language.number);
        ASSERT_EQ(LanguageTable.CurrentLanguage(), language.number) << language.name;
        for (const Kind& kind : kinds) {
            const std::string path =
                (kShots / (std::string(kind.name) + "-" + language.name + ".png")).string();
            EXPECT_TRUE(kind.shoot(path)) << path;
        }
    }
    LanguageTable.SetLanguage(0);
    SetAppFolderForTest(L"");
    platform::SetImageResourceSource(nullptr);
}

}  // namespace
