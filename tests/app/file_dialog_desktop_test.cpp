// The image file dialog on a desktop with a window manager (openbox) and a
// panel along the bottom of the screen: the whole chooser, its frame, its
// Open and Cancel buttons and the preview panel lie inside the work area,
// on the screens of small laptops and of common desktops. Each screen is a
// case of its own, run in a process of its own by CTest.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <chrono>
#include <ostream>
#include <string>

#include "app/file_dialog/extended_file_dialog.h"
#include "config/settings.h"
#include "platform/ui/notify.h"
#include "tests/platform/files/temp_folder.h"
#include "tests/support/private_display.h"
#include "tests/support/run_loop.h"

namespace {

using test_support::PrivateDisplay;

constexpr int kPanelHeight = 48;  // the desktop's panel, not ours

struct Desktop {
    int width;
    int height;
};

std::string NameOf(const ::testing::TestParamInfo<Desktop>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

void PrintTo(const Desktop& d, std::ostream* os) {
    *os << d.width << "x" << d.height;
}

GtkFileChooser* OpenChooser() {
    GtkFileChooser* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) {
            found = GTK_FILE_CHOOSER(w->data);
        }
    }
    g_list_free(windows);
    return found;
}

GdkRectangle WorkArea() {
    GdkRectangle area{0, 0, 0, 0};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
    if (!monitor) {
        monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
    }
    if (monitor) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

bool Inside(const GdkRectangle& r, const GdkRectangle& area) {
    return r.width > 0 && r.height > 0 && r.x >= area.x && r.y >= area.y &&
           r.x + r.width <= area.x + area.width && r.y + r.height <= area.y + area.height;
}

std::string Describe(const GdkRectangle& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

// Where `widget` lies on the screen; empty while it is not drawn.
GdkRectangle OnScreen(GtkWidget* widget) {
    GdkRectangle r{0, 0, 0, 0};
    GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    GdkWindow* surface = top ? gtk_widget_get_window(top) : nullptr;
    if (!surface || !gtk_widget_is_drawable(widget)) {
        return r;
    }
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y)) {
        return r;
    }
    int originX = 0, originY = 0;
    gdk_window_get_origin(surface, &originX, &originY);
    r = {originX + x, originY + y, gtk_widget_get_allocated_width(widget),
         gtk_widget_get_allocated_height(widget)};
    return r;
}

// A panel of the desktop: a dock window along the bottom that keeps its
// strip of the screen out of the work area.
GtkWidget* MakeDesktopPanel(const Desktop& d) {
    GtkWidget* dock = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_type_hint(GTK_WINDOW(dock), GDK_WINDOW_TYPE_HINT_DOCK);
    gtk_window_set_default_size(GTK_WINDOW(dock), d.width, kPanelHeight);
    gtk_window_move(GTK_WINDOW(dock), 0, d.height - kPanelHeight);
    gtk_widget_realize(dock);
    // left, right, top, bottom, then the start and end of each.
    long strut[12] = {0, 0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, 0, d.width - 1};
    GdkWindow* surface = gtk_widget_get_window(dock);
    gdk_property_change(surface, gdk_atom_intern_static_string("_NET_WM_STRUT_PARTIAL"),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(strut), 12);
    gdk_property_change(surface, gdk_atom_intern_static_string("_NET_WM_STRUT"),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(strut), 4);
    gtk_widget_show(dock);
    return dock;
}

// What the user sees once the window manager has placed the chooser.
struct Seen {
    GdkRectangle area{0, 0, 0, 0};
    GdkRectangle frame{0, 0, 0, 0};
    GdkRectangle open{0, 0, 0, 0};
    GdkRectangle cancel{0, 0, 0, 0};
    GdkRectangle panel{0, 0, 0, 0};
    int panelWanted = 0;  // the height the panel asks for
    bool fitted = false;
    int fittedLooks = 0;  // in a row, each after the server caught up
    bool done = false;
    std::chrono::steady_clock::time_point deadline;

    void Look(GtkFileChooser* chooser) {
        GtkWidget* window = GTK_WIDGET(chooser);
        area = WorkArea();
        gdk_window_get_frame_extents(gtk_widget_get_window(window), &frame);
        open =
            OnScreen(gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT));
        cancel =
            OnScreen(gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL));
        GtkWidget* extra = gtk_file_chooser_get_extra_widget(chooser);
        panel = OnScreen(extra);
        if (extra) {
            gtk_widget_get_preferred_height(extra, &panelWanted, nullptr);
        }
        fitted = Inside(frame, area) && Inside(open, area) && Inside(cancel, area) &&
                 Inside(panel, area) && panel.height >= panelWanted;
    }

    static gboolean Tick(gpointer data) {
        auto* seen = static_cast<Seen*>(data);
        GtkFileChooser* chooser = OpenChooser();
        if (!chooser) {
            if (std::chrono::steady_clock::now() < seen->deadline) {
                return G_SOURCE_CONTINUE;
            }
            seen->done = true;
            return G_SOURCE_REMOVE;
        }
        gdk_display_sync(gdk_display_get_default());
        seen->Look(chooser);
        seen->fittedLooks = seen->fitted ? seen->fittedLooks + 1 : 0;
        // The window manager places and sizes the window after it maps,
        // and the chooser answers; what counts is where that settles. A
        // chooser that never fits is reported when the time is up.
        if (seen->fittedLooks < 5 && std::chrono::steady_clock::now() < seen->deadline) {
            return G_SOURCE_CONTINUE;
        }
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
        seen->done = true;
        return G_SOURCE_REMOVE;
    }
};

class FileDialogOnADesktop : public ::testing::TestWithParam<Desktop> {};

TEST_P(FileDialogOnADesktop, FitsTheWorkAreaWithItsPanelAndButtons) {
    const Desktop desktop = GetParam();
    const PrivateDisplay::Screen screen{desktop.width, desktop.height, true};
    PrivateDisplay::Configure(screen);
    if (!(PrivateDisplay::Configured() == screen)) {
        GTEST_SKIP() << "one screen per process: run this case on its own";
    }
    testing_support::TempFolder home;
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    g_setenv("XDG_CONFIG_HOME", home.native().c_str(), TRUE);
    g_setenv("XDG_DATA_HOME", home.native().c_str(), TRUE);
    g_setenv("XDG_CACHE_HOME", home.native().c_str(), TRUE);
    ASSERT_NE(PrivateDisplay::Get(), nullptr) << "no display with a window manager";
    std::wstring settings;
    SetSettingsTextForTest(&settings);
    SetSettingString(L"Paths", L"LastUsed", home.path());

    GtkWidget* desktopPanel = MakeDesktopPanel(desktop);
    const GdkRectangle expected{0, 0, desktop.width, desktop.height - kPanelHeight};
    ASSERT_TRUE(test_support::RunLoopUntil(
        [&] {
            GdkRectangle area = WorkArea();
            return area.width == expected.width && area.height == expected.height;
        },
        std::chrono::seconds(60)))
        << "work area " << Describe(WorkArea());

    Seen seen;
    seen.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const guint source = g_timeout_add(50, Seen::Tick, &seen);
    CExtendedFileDialog dialog(false);
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
    if (!seen.done) {
        g_source_remove(source);
    }

    EXPECT_TRUE(seen.fitted) << "work area " << Describe(seen.area) << ", window "
                             << Describe(seen.frame) << ", Open " << Describe(seen.open)
                             << ", Cancel " << Describe(seen.cancel) << ", panel "
                             << Describe(seen.panel) << " of " << seen.panelWanted;
    gtk_widget_destroy(desktopPanel);
    SetSettingsTextForTest(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, FileDialogOnADesktop,
                         ::testing::Values(Desktop{1280, 800}, Desktop{1600, 1000}), NameOf);

}  // namespace
