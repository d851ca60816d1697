/*
 * Gives the list box a native GTK list: a one-column tree view on a list store inside a scrolled
 * window. UpdateNative copies the items into the store only when version_ has moved since the last
 * fill, and copies the selection every time. The tree's selection signal brings the user's choices
 * back through ChooseByUser.
 */
#include <gtk/gtk.h>

#include "platform/text/codecs.h"
#include "platform/ui/list_box.h"
#include "platform/ui/tree_view_gtk.h"

namespace platform {
namespace {

void OnSelectionChanged(GtkTreeSelection* selection, gpointer data) {
    auto* list = static_cast<ListBox*>(data);
    // While the box refuses input, a native selection change is answered with RefuseInput instead
    // of a choice.
    if (!list->TakesInput()) {
        list->RefuseInput();
        return;
    }
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(selection, &model, &iter)) {
        return;  // a list box loses its selection only to the program
    }
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    // UpdateNative's own select_path also raises this signal; comparing with GetCurSel keeps that
    // echo from counting as a user choice.
    if (index != list->GetCurSel()) {
        list->ChooseByUser(index);
    }
}

}  // namespace

GtkWidget* ListBox::CreateNative() {
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    GtkWidget* tree = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    // The tree view keeps its own reference to the model, so the creator's reference is dropped
    // here.
    g_object_unref(store);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(tree), FALSE);
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(tree), FALSE);
    GtkCellRenderer* cell = gtk_cell_renderer_text_new();
    gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(tree), 0, "", cell, "text", 0,
                                                nullptr);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree));
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    g_signal_connect(selection, "changed", G_CALLBACK(OnSelectionChanged), this);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scrolled), tree);
    // A new native list holds no rows, so this value, different from version_, forces the next
    // UpdateNative to fill it.
    nativeVersion_ = ~0u;
    // The scrolled window is the native widget; UpdateNative reaches the tree inside it through
    // TreeOf.
    return scrolled;
}

void ListBox::UpdateNative(GtkWidget* widget) {
    GtkTreeView* tree = TreeOf(widget);
    GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(tree));
    if (nativeVersion_ != version_) {
        // The store is rebuilt whole, with each text converted to UTF-8 for GTK.
        gtk_list_store_clear(store);
        for (const ItemList::Item& item : items_.Items()) {
            GtkTreeIter iter;
            gtk_list_store_insert_with_values(store, &iter, -1, 0, ToUtf8(item.text).c_str(), -1);
        }
        nativeVersion_ = version_;
    }
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree);
    if (curSel_ < 0) {
        gtk_tree_selection_unselect_all(selection);
    } else {
        GtkTreePath* path = gtk_tree_path_new_from_indices(curSel_, -1);
        gtk_tree_selection_select_path(selection, path);
        // The selected row is scrolled into view on every update.
        gtk_tree_view_scroll_to_cell(tree, path, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(path);
    }
}

}  // namespace platform
