// A real drag and drop under Xvfb: a drag source of the test offers a
// text/uri-list as file managers do, xdotool moves the pointer from it to a
// window of the GTK host, and the window that takes drops receives the files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "platform/ui/drop.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/window.h"
#include "tests/support/private_display.h"
#include "tests/support/run_loop.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class Target : public Window, public DropTarget {
  public:
    void OnDropFiles(const std::vector<std::wstring>& paths) override { drops.push_back(paths); }
    std::vector<std::vector<std::wstring>> drops;
};

void OfferUris(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
    static const char kList[] = "file:///tmp/a%20b.png\r\nhttp://x/y.png\r\nfile:///tmp/c.jpg\r\n";
    gtk_selection_data_set(data, gdk_atom_intern_static_string("text/uri-list"), 8,
                           reinterpret_cast<const guchar*>(kList), sizeof kList - 1);
}

// A small window at (20, 20) whose whole area can be dragged from.
GtkWidget* MakeDragSource() {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    GtkWidget* box = gtk_event_box_new();
    gtk_widget_set_size_request(box, 100, 100);
    gtk_container_add(GTK_CONTAINER(window), box);
    static const GtkTargetEntry kUriList[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, kUriList, 1, GDK_ACTION_COPY);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(OfferUris), nullptr);
    gtk_window_move(GTK_WINDOW(window), 20, 20);
    gtk_widget_show_all(window);
    return window;
}

TEST(GtkDrop, FilesFromADragReachTheWindowUnderThePointer) {
    ASSERT_NE(test_support::PrivateDisplay::Get(), nullptr) << "no display of our own";
    GtkHost host;
    Window top;
    top.CreateTopLevel(nullptr, Rect::from_size(300, 200, 300, 200), {});
    Target target;
    target.CreateChild(top, 10, Rect::from_size(50, 50, 150, 100));
    target.DragAcceptFiles();
    GtkWidget* source = MakeDragSource();
    // Both windows mapped, and the X server done with their placement.
    ASSERT_TRUE(test_support::RunLoopUntil([&] {
        int mapped = 0;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            mapped += gtk_widget_get_mapped(GTK_WIDGET(w->data)) ? 1 : 0;
        }
        g_list_free(windows);
        return mapped >= 2;
    }));
    ASSERT_TRUE(test_support::RunLoopUntilIdle());

    // Press on the source, move onto the target (at 400, 300 on the screen)
    // and release there, each step once GTK has taken in the one before: the
    // press, the drag begun, the target's answer that it takes the files.
    struct Drag {
        bool pressed = false;
        GdkDragContext* context = nullptr;
    } drag;
    GtkWidget* box = gtk_bin_get_child(GTK_BIN(source));
    g_signal_connect(box, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         static_cast<Drag*>(data)->pressed = true;
                         return FALSE;
                     }),
                     &drag);
    g_signal_connect(
        box, "drag-begin", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gpointer data) {
            static_cast<Drag*>(data)->context = GDK_DRAG_CONTEXT(g_object_ref(context));
        }),
        &drag);
    using test_support::PrivateDisplay;
    ASSERT_TRUE(PrivateDisplay::Run({"xdotool", "mousemove", "60", "60", "mousedown", "1"}));
    ASSERT_TRUE(test_support::RunLoopUntil([&] { return drag.pressed; }));
    // Past GTK's drag threshold.
    ASSERT_TRUE(PrivateDisplay::Run({"xdotool", "mousemove", "80", "80"}));
    ASSERT_TRUE(test_support::RunLoopUntil([&] { return drag.context != nullptr; }));
    ASSERT_TRUE(PrivateDisplay::Run({"xdotool", "mousemove", "390", "290"}));
    ASSERT_TRUE(PrivateDisplay::Run({"xdotool", "mousemove", "400", "300"}));
    ASSERT_TRUE(test_support::RunLoopUntil(
        [&] { return gdk_drag_context_get_selected_action(drag.context) != 0; }));
    ASSERT_TRUE(PrivateDisplay::Run({"xdotool", "mouseup", "1"}));
    ASSERT_TRUE(test_support::RunLoopUntil([&] { return !target.drops.empty(); }));
    g_object_unref(drag.context);

    ASSERT_EQ(target.drops.size(), 1u);
    EXPECT_THAT(target.drops[0], ElementsAre(L"/tmp/a b.png", L"/tmp/c.jpg"));
    gtk_widget_destroy(source);
    top.DestroyWindow();
}

}  // namespace
}  // namespace platform
