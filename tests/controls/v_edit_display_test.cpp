// The centred edit field on a display: the native entry takes the middle
// band, between the bands the field draws itself.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "../platform/ui/native_widgets.h"
#include "../support/private_display.h"
#include "controls/v_edit.h"
#include "platform/ui/gtk_host.h"

namespace {

using platform::Rect;
using testing_native::FindEntry;
using testing_native::PumpUntil;

// Needs the test's private display. The field's native GTK entry must cover the field's TextArea,
// offset by the field's place (20, 30) in the owner, and have the same size.
TEST(VEditOnDisplay, EntryTakesTheMiddleBand) {
    ASSERT_TRUE(test_support::PrivateDisplay::Get()) << "no display";
    platform::GtkHost host;
    platform::Window owner;
    owner.CreateTopLevel(nullptr, Rect::from_size(40, 40, 400, 120), {});
    CVEdit edit;
    edit.SetFont(platform::Font::FromPointSize(120, L"Segoe UI"));
    edit.CreateChild(owner, 1021, Rect::from_size(20, 30, 300, 60));
    const Rect area = edit.TextArea();
    ASSERT_GT(area.top, platform::EditControl::kBorder);  // centred, with bands

    GtkWidget* entry = nullptr;
    GtkAllocation a{};
    // The entry is mapped and placed some time after creation, so the loop is pumped until it
    // shows at the expected y; x, width and height are checked after that.
    EXPECT_TRUE(PumpUntil([&] {
        entry = FindEntry(host.NativeLayer(owner));
        if (!entry || !gtk_widget_get_mapped(entry)) {
            return false;
        }
        gtk_widget_get_allocation(entry, &a);
        return a.y == 30 + area.top;
    }));
    EXPECT_EQ(a.x, 20 + area.left);
    EXPECT_EQ(a.width, area.width());
    EXPECT_EQ(a.height, area.height());

    // Making the field read-only must reach the native entry as not editable.
    edit.SetReadOnly(true);
    EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(entry)));
    edit.DestroyWindow();
    owner.DestroyWindow();
}

}  // namespace
