// The settings dialog on a display of its own (Xvfb): the job name's native
// entry in the read-only colours, then, once masking is checked by a real
// click, in the editable ones, and a long name running to the field's edge,
// looked at through real screenshots.
#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "../platform/ui/native_widgets.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/options_dialog_template.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/scale.h"
#include "modal_steps.h"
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

// For each column of `area` on the screen, how many of its pixels lie
// within `tolerance` of `color` in each channel.
std::vector<int> ColumnsNear(const std::string& png, const Rect& area, COLORREF color,
                             int tolerance) {
    std::vector<int> columns(static_cast<size_t>(std::max(0, area.width())));
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        for (int y = area.top; y < area.bottom; ++y) {
            const unsigned char* row =
                cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
            for (int x = area.left; x < area.right; ++x) {
                const uint32_t rgb = reinterpret_cast<const uint32_t*>(row)[x];
                const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                columns[static_cast<size_t>(x - area.left)] +=
                    std::abs(r - platform::RedOf(color)) <= tolerance &&
                            std::abs(g - platform::GreenOf(color)) <= tolerance &&
                            std::abs(b - platform::BlueOf(color)) <= tolerance
                        ? 1
                        : 0;
            }
        }
    }
    cairo_surface_destroy(surface);
    return columns;
}

int CountNear(const std::string& png, const Rect& area, COLORREF color, int tolerance) {
    const std::vector<int> columns = ColumnsNear(png, area, color, tolerance);
    return std::accumulate(columns.begin(), columns.end(), 0);
}

// Runs `dialog` modally with `step` called every 50 ms once the dialog is
// drawn, until the step ends it; kDeadlinePassed when a generous deadline
// passed first.
int RunWithSteps(COptionsDialog& dialog, platform::GtkHost& host, std::function<void()> step) {
    const auto onceDrawn = [&] {
        if (dialog.IsRunning() && host.IsDrawn(dialog)) {
            step();
        }
    };
    return dialog_testing::RunModalWithSteps(dialog, std::chrono::milliseconds(50),
                                             std::chrono::seconds(90), onceDrawn);
}

// Where a window of the dialog stands on the screen.
Rect OnScreen(const platform::Window& w) {
    const platform::Point origin = w.ClientToScreen({0, 0});
    return Rect::from_size(origin.x, origin.y, w.WindowRect().width(), w.WindowRect().height());
}

// Where the job name's native entry stands on the screen, once it is
// mapped; empty before.
Rect EntryOnScreen(COptionsDialog& dialog, platform::GtkHost& host) {
    GtkWidget* entry = testing_native::FindEntry(host.NativeLayer(dialog));
    if (!entry || !gtk_widget_get_mapped(entry)) {
        return {};
    }
    GtkAllocation a{};
    gtk_widget_get_allocation(entry, &a);
    const platform::Point origin = dialog.ClientToScreen({a.x, a.y});
    return Rect::from_size(origin.x, origin.y, a.width, a.height);
}

std::string ShotPath(const std::string& name) {
    return (std::filesystem::path(PLAKATO_BIN_DIR) / ".." / name).lexically_normal().string();
}

class SettingsOnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(test_support::PrivateDisplay::Get(), nullptr) << "no display of our own";
        SetDefaultTexts();
        platform::InstallResourceImages();
        host_ = std::make_unique<platform::GtkHost>();
        SetDisplayScale(host_->ScreenDpi());
    }
    void TearDown() override {
        host_.reset();
        platform::SetImageResourceSource(nullptr);
    }

    std::unique_ptr<platform::GtkHost> host_;
};

TEST_F(SettingsOnDisplay, JobNameEntryTakesTheColoursOfItsState) {
    platform::GtkHost& host = *host_;
    OptMaskPrintJobName = 0;
    OptPrintJobName = L"Microsoft Word - Document1";
    const std::string shot = ShotPath("settings_dialog_xvfb.png");

    COptionsDialog dialog;
    struct Seen {
        int background = 0;
        int text = 0;
        int area = 0;
    };
    Seen readOnly, editable;
    int phase = 0;  // 0 before, 1 read-only looked at, 2 clicked, 3 editable looked at
    auto look = [&](Seen& seen, COLORREF background, COLORREF text) {
        const Rect entry = EntryOnScreen(dialog, host);
        if (entry.is_empty() || !RunTool({"import", "-window", "root", shot})) {
            return false;
        }
        seen.area = entry.width() * entry.height();
        seen.background = CountNear(shot, entry, background, 6);
        seen.text = CountNear(shot, entry, text, 24);
        return seen.background > seen.area / 2 && seen.text > 10;
    };
    const int result = RunWithSteps(dialog, host, [&] {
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
    });
    EXPECT_EQ(result, platform::kIdOk)
        << "read-only " << readOnly.background << "/" << readOnly.area << " text " << readOnly.text
        << "; editable " << editable.background << " text " << editable.text;
    EXPECT_EQ(phase, 3);
}

TEST_F(SettingsOnDisplay, ALongJobNameRunsToTheFieldsEdge) {
    platform::GtkHost& host = *host_;
    OptMaskPrintJobName = 1;  // editable: dark text on light grey
    OptPrintJobName = L"Microsoft Word - Quarterly report of the regional sales office, final";
    const std::string shot = ShotPath("settings_dialog_long_name_xvfb.png");
    constexpr COLORREF kText = 0x202020;

    COptionsDialog dialog;
    Rect field, entry;
    std::vector<int> columns;  // text pixels per column of the field
    bool focusMoved = false;
    const int result = RunWithSteps(dialog, host, [&] {
        entry = EntryOnScreen(dialog, host);
        if (entry.is_empty()) {
            return;
        }
        // The field the user is not typing into shows the start of its
        // name, unselected.
        if (!focusMoved) {
            dialog.m_okButton.SetFocus();
            focusMoved = true;
            return;
        }
        if (!RunTool({"import", "-window", "root", shot})) {
            return;
        }
        field = OnScreen(dialog.m_jobNameEdit);
        columns = ColumnsNear(shot, field, kText, 64);
        if (std::accumulate(columns.begin(), columns.end(), 0) > 100) {
            dialog.EndDialog(platform::kIdOk);
        }
    });
    ASSERT_EQ(result, platform::kIdOk);
    // The entry spans the field inside its border...
    EXPECT_EQ(entry.left, field.left + platform::EditControl::kBorder);
    EXPECT_EQ(entry.right, field.right - platform::EditControl::kBorder);
    // ...and the name runs to its right end, where it is cut: many of the
    // last 40 columns inside the border hold text (a caret would make one).
    auto lastText = std::find_if(columns.rbegin(), columns.rend(), [](int n) { return n >= 2; });
    ASSERT_NE(lastText, columns.rend());
    const int lastColumn = field.left + static_cast<int>(columns.rend() - lastText) - 1;
    EXPECT_GE(lastColumn, field.right - platform::EditControl::kBorder - 12)
        << "field " << field.left << ".." << field.right;
    const int nearEdge = static_cast<int>(std::count_if(
        columns.end() - platform::EditControl::kBorder - 40,
        columns.end() - platform::EditControl::kBorder, [](int n) { return n >= 2; }));
    EXPECT_GE(nearEdge, 15);
}

}  // namespace
