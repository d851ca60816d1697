// The list box and the list view are each a GtkTreeView in a scrolled
// window.
#pragma once

#include <gtk/gtk.h>

namespace platform {

// The tree view inside the scrolled window that stands for the control.
inline GtkTreeView* TreeOf(GtkWidget* scrolled) {
    return GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(scrolled)));
}

}  // namespace platform
