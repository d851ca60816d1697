// What the display tests of edit fields share: running the loop until a
// condition holds, and finding the native entry over a window's drawing.
#pragma once
#include <gtk/gtk.h>

#include <functional>

#include "tests/support/run_loop.h"

namespace testing_native {

inline bool PumpUntil(const std::function<bool()>& done) {
    return test_support::RunLoopUntil(done);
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
