// The edit field on a real display: its native entry stands at the text
// area, types the keys, follows the field, leaves the dialog keys to the
// layer, shows the start of a text it is not typing (also once the user
// has left it), and no caret while read-only.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "../../support/private_display.h"
#include "native_widgets.h"
#include "platform/text/codecs.h"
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

// How far the entry's text is scrolled to the left, in pixels: 0 when its
// first character is the first one seen.
int ScrollOffset(GtkWidget* entry) {
    gint offset = -1;
    g_object_get(entry, "scroll-offset", &offset, nullptr);
    return offset;
}

// A text far wider than the field.
const std::wstring kLongText =
    L"Microsoft Word - Document1, a name much longer than the field can show at once";

// The pixels of the entry as the X server shows them, counted where they
// differ from the pixel at its middle right (the background of a short
// text); -1 while they cannot be read.
int PixelsUnlikeBackground(GtkWidget* entry) {
    GtkWidget* top = gtk_widget_get_toplevel(entry);
    int x = 0;
    int y = 0;
    if (!gtk_widget_translate_coordinates(entry, top, 0, 0, &x, &y)) {
        return -1;
    }
    gdk_display_sync(gdk_display_get_default());
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(top), x, y,
                                                 gtk_widget_get_allocated_width(entry),
                                                 gtk_widget_get_allocated_height(entry));
    if (!shot) {
        return -1;
    }
    // The part of the entry inside the window: the window may not yet have
    // its final size.
    const int w = gdk_pixbuf_get_width(shot);
    const int h = gdk_pixbuf_get_height(shot);
    if (w < 2 || h < 1) {
        g_object_unref(shot);
        return -1;
    }
    const guchar* data = gdk_pixbuf_get_pixels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const int channels = gdk_pixbuf_get_n_channels(shot);
    auto at = [&](int px, int py) {
        const guchar* p = data + py * stride + px * channels;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    const int background = at(w - 2, h / 2);
    int count = 0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            count += at(px, py) != background ? 1 : 0;
        }
    }
    g_object_unref(shot);
    return count;
}

// The alpha of the caret colour the entry's style gives it.
double CaretAlpha(GtkWidget* entry) {
    GtkStyleContext* context = gtk_widget_get_style_context(entry);
    GdkRGBA* caret = nullptr;
    gtk_style_context_get(context, gtk_style_context_get_state(context), "caret-color", &caret,
                          nullptr);
    const double alpha = caret ? caret->alpha : -1;
    if (caret) {
        gdk_rgba_free(caret);
    }
    return alpha;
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

TEST_F(GtkEditTest, FieldNotBeingTypedIntoShowsTheStartOfItsText) {
    platform::Window other;
    other.CreateChild(owner, 5, Rect::from_size(250, 10, 20, 20));
    struct Case {
        const char* name;
        bool focused;
        bool readOnly;
        bool start;  // else the end of the text shows, where the caret is
    };
    const Case cases[] = {
        {"unfocused", false, false, true},
        {"unfocused, read-only", false, true, true},
        {"focused, read-only", true, true, true},
        {"focused, being typed into", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetText(L"");
        edit.SetReadOnly(c.readOnly);
        if (c.focused) {
            edit.SetFocus();
        } else {
            other.SetFocus();
        }
        edit.SetText(kLongText);
        EXPECT_TRUE(PumpUntil([&] { return (ScrollOffset(entry) == 0) == c.start; }))
            << ScrollOffset(entry);
        Settle();
        EXPECT_EQ(ScrollOffset(entry) == 0, c.start) << ScrollOffset(entry);
    }
}

TEST_F(GtkEditTest, LeavingTheFieldShowsTheStartOfWhatWasTyped) {
    platform::Window other;
    other.CreateChild(owner, 5, Rect::from_size(250, 10, 20, 20));
    platform::EditControl second;
    second.CreateChild(owner, 1022, Rect::from_size(10, 60, 200, 30));
    GtkWidget* secondEntry = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        GList* children = gtk_container_get_children(GTK_CONTAINER(host->NativeLayer(owner)));
        for (GList* c = children; c; c = c->next) {
            if (GTK_IS_ENTRY(c->data) && c->data != entry) {
                secondEntry = GTK_WIDGET(c->data);
            }
        }
        g_list_free(children);
        return secondEntry && gtk_widget_get_mapped(secondEntry);
    }));
    // Lower case and spaces: the keys need no shift.
    const std::string typed = "a name typed far past the right edge of the field";
    struct Case {
        const char* name;
        std::function<void()> leave;
        platform::Window* focused;  // where the focus goes
    };
    const Case cases[] = {
        {"the layer moves the focus", [&] { other.SetFocus(); }, &other},
        // As a click on the other field does: GTK moves it, the layer follows.
        {"GTK moves the focus", [&] { gtk_widget_grab_focus(secondEntry); }, &second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetText(L"");
        edit.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return gtk_widget_is_focus(entry) != FALSE; }));
        for (char ch : typed) {
            ASSERT_TRUE(SendKey(entry, gdk_unicode_to_keyval(static_cast<guint32>(ch))));
        }
        ASSERT_TRUE(PumpUntil([&] { return edit.Text() == platform::FromUtf8(typed); }));
        // While typing, the end of the text shows, where the caret is.
        ASSERT_TRUE(PumpUntil([&] { return ScrollOffset(entry) > 0; })) << ScrollOffset(entry);

        c.leave();
        EXPECT_TRUE(
            PumpUntil([&] { return c.focused->HasFocus() && !gtk_widget_is_focus(entry); }));
        EXPECT_TRUE(PumpUntil([&] { return ScrollOffset(entry) == 0; })) << ScrollOffset(entry);
        Settle();
        EXPECT_EQ(ScrollOffset(entry), 0);
        EXPECT_EQ(edit.Text(), platform::FromUtf8(typed));
    }
    second.DestroyWindow();
}

TEST_F(GtkEditTest, ReadOnlyFieldShowsNoCaret) {
    // A caret that does not blink, so that the picture holds it or not.
    g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
    gtk_window_present(GTK_WINDOW(gtk_widget_get_toplevel(entry)));
    edit.SetText(L"");
    edit.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_has_focus(entry) != FALSE; }));
    // The editable field shows its caret: the picture can show one at all.
    EXPECT_TRUE(PumpUntil([&] { return PixelsUnlikeBackground(entry) > 0; }));

    edit.SetReadOnly(true);
    // The style may fade the caret out: wait until it is gone.
    EXPECT_TRUE(PumpUntil([&] { return CaretAlpha(entry) == 0.0; })) << CaretAlpha(entry);
    EXPECT_TRUE(PumpUntil([&] { return PixelsUnlikeBackground(entry) == 0; }))
        << PixelsUnlikeBackground(entry);
}

}  // namespace
