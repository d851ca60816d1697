// Keys on a real display: GDK does not flag the display's repeats of a key
// held down, which come as more presses before its one release; the host
// does.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vector>

#include "../../support/private_display.h"
#include "native_widgets.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

using testing_native::PumpUntil;

class KeyRecorder : public Window {
  public:
    std::vector<bool> repeats;  // of each press of Space, in order
    bool OnKeyDown(const KeyEvent& e) override {
        if (e.key == kKeySpace) {
            repeats.push_back(e.repeat);
        }
        return true;
    }
};

TEST(GtkKeyRepeat, PressesBeforeTheReleaseAreRepeats) {
    // Core X events, so that the key events the test sends are taken.
    g_setenv("GDK_CORE_DEVICE_EVENTS", "1", TRUE);
    ASSERT_TRUE(test_support::PrivateDisplay::Get()) << "no display";
    GtkHost host;
    KeyRecorder top;
    top.CreateTopLevel(nullptr, Rect::from_size(40, 40, 200, 100), {});
    top.Show(true);
    GtkWidget* widget = gtk_widget_get_toplevel(host.NativeLayer(top));
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(widget); }));
    GdkWindow* window = gtk_widget_get_window(widget);
    const auto send = [&](GdkEventType type) {
        ASSERT_TRUE(gdk_test_simulate_key(window, -1, -1, GDK_KEY_space, GdkModifierType(0), type));
    };
    // Held down: three presses, one release; then pressed once more.
    for (int press = 0; press < 3; ++press) {
        send(GDK_KEY_PRESS);
    }
    send(GDK_KEY_RELEASE);
    send(GDK_KEY_PRESS);
    send(GDK_KEY_RELEASE);
    EXPECT_TRUE(PumpUntil([&] { return top.repeats.size() == 4; }));
    EXPECT_EQ(top.repeats, (std::vector<bool>{false, true, true, false}));
    top.DestroyWindow();
}

}  // namespace
}  // namespace platform
