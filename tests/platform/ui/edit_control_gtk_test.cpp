// The edit field on a real display: its native entry stands at the text
// area, types the keys, follows the field, and leaves the dialog keys to
// the layer.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "../../support/private_display.h"
#include "native_widgets.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/window.h"
#include "tests/support/run_loop.h"

namespace {

using platform::Rect;
using testing_native::FindEntry;
using testing_native::PumpUntil;

class Owner : public platform::Window {
  public:
    int changes = 0;
    std::vector<unsigned> dialogKeys;
    void OnCommand(int, int code, platform::Window&) override {
        if (code == platform::kEditChange) {
            ++changes;
        }
    }
    bool OnDialogKey(const platform::KeyEvent& e) override {
        dialogKeys.push_back(e.key);
        return true;
    }
};

// Lets what is under way arrive (sent events, redraws).
void Settle() {
    EXPECT_TRUE(test_support::RunLoopUntilIdle());
}

// A real key event, to the window as the X server would send it.
bool SendKey(GtkWidget* widget, guint keyval) {
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    return gdk_test_simulate_key(window, -1, -1, keyval, GdkModifierType(0), GDK_KEY_PRESS) &&
           gdk_test_simulate_key(window, -1, -1, keyval, GdkModifierType(0), GDK_KEY_RELEASE);
}

class GtkEditTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Core X events, so that the key events the test sends are taken.
        g_setenv("GDK_CORE_DEVICE_EVENTS", "1", TRUE);
        ASSERT_TRUE(test_support::PrivateDisplay::Get()) << "no display";
    }

    void SetUp() override {
        host = std::make_unique<platform::GtkHost>();
        owner.CreateTopLevel(nullptr, Rect::from_size(50, 50, 300, 120), {});
        edit.CreateChild(owner, 1021, Rect::from_size(10, 20, 200, 30));
        ASSERT_TRUE(PumpUntil([&] { return FindEntry(host->NativeLayer(owner)) != nullptr; }));
        entry = FindEntry(host->NativeLayer(owner));
        ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(entry); }));
    }
    void TearDown() override {
        edit.DestroyWindow();
        owner.DestroyWindow();
        host.reset();
    }

    std::unique_ptr<platform::GtkHost> host;
    Owner owner;
    platform::EditControl edit;
    GtkWidget* entry = nullptr;
};

TEST_F(GtkEditTest, EntryStandsAtTheTextAreaAndFollowsTheField) {
    GtkAllocation a;
    EXPECT_TRUE(PumpUntil([&] {
        gtk_widget_get_allocation(entry, &a);
        return a.x == 12 && a.y == 22;
    }));
    EXPECT_EQ(a.width, 196);

    edit.Move(Rect::from_size(40, 60, 150, 30));
    ASSERT_TRUE(PumpUntil([&] {
        gtk_widget_get_allocation(entry, &a);
        return a.x == 42 && a.y == 62;
    }));
    EXPECT_EQ(a.width, 146);

    edit.Show(false);
    EXPECT_TRUE(PumpUntil([&] { return !gtk_widget_get_visible(entry); }));
    edit.Show(true);
    EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_visible(entry) != FALSE; }));
}

TEST_F(GtkEditTest, TextGoesBothWaysWithOneNotificationEach) {
    edit.SetText(L"Gr\u00fc\u00dfe");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)),
                 "Gr\xc3\xbc\xc3\x9f"
                 "e");
    EXPECT_EQ(owner.changes, 1);
    gtk_entry_set_text(GTK_ENTRY(entry), "typed");
    EXPECT_EQ(edit.Text(), L"typed");
    EXPECT_EQ(owner.changes, 2);

    edit.SetReadOnly(true);
    EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(entry)));
}

TEST_F(GtkEditTest, KeysTypeIntoTheFocusedEntryButDialogKeysReachTheLayer) {
    edit.SetFocus();
    ASSERT_TRUE(gtk_widget_is_focus(entry));
    edit.SetText(L"");
    ASSERT_TRUE(SendKey(entry, GDK_KEY_k));
    EXPECT_TRUE(PumpUntil([&] { return edit.Text() == L"k"; }));
    ASSERT_TRUE(SendKey(entry, GDK_KEY_Tab));
    EXPECT_TRUE(PumpUntil([&] { return !owner.dialogKeys.empty(); }));
    EXPECT_EQ(edit.Text(), L"k");

    // A window disabled under a modal run types nothing.
    owner.Enable(false);
    ASSERT_TRUE(PumpUntil([&] { return !gtk_editable_get_editable(GTK_EDITABLE(entry)); }));
    ASSERT_TRUE(SendKey(entry, GDK_KEY_z));
    Settle();
    EXPECT_EQ(edit.Text(), L"k");
    owner.Enable(true);
    ASSERT_TRUE(PumpUntil([&] { return gtk_editable_get_editable(GTK_EDITABLE(entry)); }));

    platform::Window other;
    other.CreateChild(owner, 5, Rect::from_size(250, 10, 20, 20));
    other.SetFocus();
    EXPECT_FALSE(gtk_widget_is_focus(entry));
}

}  // namespace
