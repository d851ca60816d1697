// What the display tests of edit fields share: running the loop until a
// condition holds, and finding the native entry over a window's drawing.
#pragma once
#include <gtk/gtk.h>

#include <functional>

namespace testing_native {

// Runs the loop until `done`, for at most a few thousand passes (an X round
// trip takes a handful).
inline bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        if (!g_main_context_iteration(nullptr, FALSE)) {
            g_usleep(1000);
        }
    }
    return done();
}

// The last entry among the children of `layer` (GtkHost::NativeLayer).
inline GtkWidget* FindEntry(GtkWidget* layer) {
    GtkWidget* found = nullptr;
    GList* children = layer ? gtk_container_get_children(GTK_CONTAINER(layer)) : nullptr;
    for (GList* c = children; c; c = c->next) {
        if (GTK_IS_ENTRY(c->data)) {
            found = GTK_WIDGET(c->data);
        }
    }
    g_list_free(children);
    return found;
}

}  // namespace testing_native
