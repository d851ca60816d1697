// The settings dialog on a display of its own (Xvfb): the job name's native
// entry in the read-only colours, then, once masking is checked by a real
// click, in the editable ones, looked at through real screenshots.
#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "../platform/ui/native_widgets.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/options_dialog_template.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/scale.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/resources.h"
#include "tests/support/private_display.h"
#include "tests/support/run_loop.h"

namespace {

using platform::Rect;

bool RunTool(std::vector<std::string> args) {
    gdk_display_sync(gdk_display_get_default());
    return test_support::PrivateDisplay::Run(std::move(args));
}

// How many pixels of `area` on the screen lie within `tolerance` of `color`
// in each channel.
int CountNear(const std::string& png, const Rect& area, COLORREF color, int tolerance) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    int count = 0;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        for (int y = area.top; y < area.bottom; ++y) {
            const unsigned char* row =
                cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
            for (int x = area.left; x < area.right; ++x) {
                const uint32_t rgb = reinterpret_cast<const uint32_t*>(row)[x];
                const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                count += std::abs(r - platform::RedOf(color)) <= tolerance &&
                                 std::abs(g - platform::GreenOf(color)) <= tolerance &&
                                 std::abs(b - platform::BlueOf(color)) <= tolerance
                             ? 1
                             : 0;
            }
        }
    }
    cairo_surface_destroy(surface);
    return count;
}

TEST(SettingsOnDisplay, JobNameEntryTakesTheColoursOfItsState) {
    ASSERT_NE(test_support::PrivateDisplay::Get(), nullptr) << "no display of our own";
    SetDefaultTexts();
    platform::InstallResourceImages();
    platform::GtkHost host;
    SetDisplayScale(host.ScreenDpi());
    OptMaskPrintJobName = 0;
    OptPrintJobName = L"Microsoft Word - Document1";
    const std::string shot =
        (std::filesystem::path(PLAKATO_BIN_DIR) / ".." / "settings_dialog_xvfb.png")
            .lexically_normal()
            .string();

    COptionsDialog dialog;
    struct Seen {
        int background = 0;
        int text = 0;
        int area = 0;
    };
    Seen readOnly, editable;
    int phase = 0;  // 0 before, 1 read-only looked at, 2 clicked, 3 editable looked at
    // Where the entry stands on the screen, once it is mapped.
    auto entryOnScreen = [&]() -> Rect {
        GtkWidget* entry = testing_native::FindEntry(host.NativeLayer(dialog));
        if (!entry || !gtk_widget_get_mapped(entry)) {
            return {};
        }
        GtkAllocation a{};
        gtk_widget_get_allocation(entry, &a);
        const platform::Point origin = dialog.ClientToScreen({a.x, a.y});
        return Rect::from_size(origin.x, origin.y, a.width, a.height);
    };
    auto look = [&](Seen& seen, COLORREF background, COLORREF text) {
        const Rect entry = entryOnScreen();
        if (entry.is_empty() || !RunTool({"import", "-window", "root", shot})) {
            return false;
        }
        seen.area = entry.width() * entry.height();
        seen.background = CountNear(shot, entry, background, 6);
        seen.text = CountNear(shot, entry, text, 24);
        return seen.background > seen.area / 2 && seen.text > 10;
    };
    // Below the redraws' priority: a screenshot every round must not keep
    // the windows from being drawn.
    std::function<void()> step = [&] {
        if (!dialog.IsRunning() || !host.IsDrawn(dialog)) {
            return;
        }
        if (phase == 0 && look(readOnly, 0x8C8C8C, 0x606060)) {
            phase = 1;
            const platform::Point box =
                dialog.m_checkBoxes[2].ClientToScreen(dialog.m_checkBoxes[2].ClientRect().center());
            RunTool({"xdotool", "mousemove", std::to_string(box.x), std::to_string(box.y), "click",
                     "1"});
            phase = 2;
        } else if (phase == 2 && look(editable, 0xC8C8C8, 0x202020)) {
            phase = 3;
            dialog.EndDialog(platform::kIdOk);
        }
    };
    const guint source = g_timeout_add_full(
        G_PRIORITY_LOW, 50,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_CONTINUE;
        },
        &step, nullptr);
    // A generous deadline: a loaded machine draws slowly, never wrongly.
    const guint deadline = g_timeout_add_seconds(
        90,
        [](gpointer data) -> gboolean {
            static_cast<COptionsDialog*>(data)->EndDialog(-5);
            return G_SOURCE_REMOVE;
        },
        &dialog);
    const int result = dialog.DoModal();
    g_source_remove(source);
    if (result != -5) {
        g_source_remove(deadline);
    }
    EXPECT_EQ(result, platform::kIdOk)
        << "read-only " << readOnly.background << "/" << readOnly.area << " text " << readOnly.text
        << "; editable " << editable.background << " text " << editable.text;
    EXPECT_EQ(phase, 3);
    platform::SetImageResourceSource(nullptr);
}

}  // namespace
