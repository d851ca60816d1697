// The native side of ListView: a GtkTreeView in a scrolled window. The
// tree view draws the texts and the selected row; the stripes and the rows'
// own colours are painted under them here.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "platform/gfx/color.h"
#include "platform/text/codecs.h"
#include "platform/ui/list_view.h"
#include "platform/ui/native_placement.h"
#include "platform/ui/tree_view_gtk.h"

namespace platform {
namespace {

// Key under which the tree view keeps its CSS provider, so that UpdateNative finds the provider
// that CreateNative attached and can reload it with new colours.
constexpr const char* kColoursKey = "plakato-colours";

// Fills a rectangle with a COLORREF colour; each channel is scaled from 0..255 to cairo's 0..1, so
// a red of 255 becomes 1.0.
void Fill(cairo_t* cr, COLORREF c, double x, double y, double w, double h) {
    cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

}  // namespace

// A friend of ListView, so that the GTK callbacks can read the rows' own colours and the band
// colours; each callback gets the ListView as its user data.
struct ListViewNative {
    // The height of one band is the first row's background area when there is a row and GTK gives
    // it a height. Otherwise it is the list's row height plus the theme's vertical separator, so
    // the bands below the last row line up with real rows. For example, RowHeight 20 and a
    // separator of 2 give bands of 22.
    static int BandHeight(ListView& list, GtkTreeView* tree) {
        if (list.GetItemCount() > 0) {
            GtkTreePath* path = gtk_tree_path_new_first();
            GdkRectangle area;
            gtk_tree_view_get_background_area(tree, path, nullptr, &area);
            gtk_tree_path_free(path);
            if (area.height > 0) {
                return area.height;
            }
        }
        int separator = 0;
        gtk_widget_style_get(GTK_WIDGET(tree), "vertical-separator", &separator, nullptr);
        return list.RowHeight() + separator;
    }

    // Before the tree view's own drawing: the bands from the top, then
    // each row in its own colour.
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
        auto* list = static_cast<ListView*>(data);
        GtkTreeView* tree = GTK_TREE_VIEW(widget);
        int width = gtk_widget_get_allocated_width(widget);
        int height = gtk_widget_get_allocated_height(widget);
        int band = BandHeight(*list, tree);
        // The bands cover the whole allocated height, whether rows lie over them or not; band > 0
        // keeps the loop from never ending. With a height of 100 and bands of 22, i runs from 0 to
        // 4, and the last band is clipped at the widget's edge.
        for (int i = 0; band > 0 && i * band < height; ++i) {
            Fill(cr, list->BandColor(i), 0, i * band, width, band);
        }
        for (int i = 0; i < list->GetItemCount(); ++i) {
            GtkTreePath* path = gtk_tree_path_new_from_indices(i, -1);
            GdkRectangle area;
            gtk_tree_view_get_background_area(tree, path, nullptr, &area);
            gtk_tree_path_free(path);
            int x = 0, y = 0;
            // Row areas are in bin-window coordinates, so they are moved into widget coordinates
            // before they are painted over the bands; rows scrolled wholly out of view are
            // skipped.
            gtk_tree_view_convert_bin_window_to_widget_coords(tree, area.x, area.y, &x, &y);
            if (y + area.height < 0 || y > height) {
                continue;
            }
            Fill(cr, list->rows_[static_cast<size_t>(i)].background, 0, y, width, area.height);
        }
        // FALSE lets the tree view's own drawing follow, so texts and the selected row land on
        // these fills; the transparent CSS background keeps the fills visible.
        return FALSE;
    }

    static void OnSelectionChanged(GtkTreeSelection* selection, gpointer data) {
        auto* list = static_cast<ListView*>(data);
        // While the list takes no input, a native selection change is answered with RefuseInput
        // and never reaches ClickByUser.
        if (!list->TakesInput()) {
            list->RefuseInput();
            return;
        }
        GtkTreeModel* model = nullptr;
        GtkTreeIter iter;
        // An empty native selection is not reported here; clearing comes from OnPress or from the
        // program itself.
        if (!gtk_tree_selection_get_selected(selection, &model, &iter)) {
            return;
        }
        GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
        int index = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
        // Only a selection that differs from the model's becomes a click. When UpdateNative
        // selects the row the list already holds, nothing is reported, so the program's own
        // selection does not come back as a user click.
        if (list->GetNextSelected() != index) {
            list->ClickByUser(index);
        }
    }

    // A press below the last row clears the selection.
    static gboolean OnPress(GtkWidget* widget, GdkEventButton* e, gpointer data) {
        auto* list = static_cast<ListView*>(data);
        // Only left presses on the bin window, where the rows are, are handled here; any other
        // press goes on to the tree view.
        if (e->button != 1 || e->window != gtk_tree_view_get_bin_window(GTK_TREE_VIEW(widget))) {
            return FALSE;
        }
        // TRUE swallows the press, so a list that takes no input gets no native selection from it
        // either.
        if (!list->TakesInput()) {
            return TRUE;
        }
        GtkTreePath* path = nullptr;
        // A press on a row is left to the tree view, whose selection change then reaches
        // OnSelectionChanged.
        if (gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(widget), static_cast<int>(e->x),
                                          static_cast<int>(e->y), &path, nullptr, nullptr,
                                          nullptr)) {
            gtk_tree_path_free(path);
            return FALSE;
        }
        // Focus is taken by hand because the swallowed press never reaches the tree view.
        gtk_widget_grab_focus(widget);
        list->ClickByUser(-1);
        return TRUE;
    }
};

// Builds a one-column string store in a single-selection tree view and wires the three callbacks
// with this list as their data. The tree view is placed in a scrolled window that scrolls
// vertically only. The scrolled window is what is returned, so UpdateNative reaches the tree
// through TreeOf.
GtkWidget* ListView::CreateNative() {
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    GtkWidget* tree = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    // The tree view holds its own reference to the store, so this one is dropped.
    g_object_unref(store);
    GtkTreeView* view = GTK_TREE_VIEW(tree);
    gtk_tree_view_set_headers_visible(view, FALSE);
    gtk_tree_view_set_enable_search(view, FALSE);
    GtkCellRenderer* cell = gtk_cell_renderer_text_new();
    // A fixed cell height keeps rows at RowHeight, which is what BandHeight falls back on when
    // there is no row.
    g_object_set(cell, "height", RowHeight(), "ypad", 0, nullptr);
    gtk_tree_view_insert_column_with_attributes(view, 0, "", cell, "text", 0, nullptr);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    g_signal_connect(selection, "changed", G_CALLBACK(ListViewNative::OnSelectionChanged), this);
    g_signal_connect(tree, "draw", G_CALLBACK(ListViewNative::OnDraw), this);
    g_signal_connect(tree, "button-press-event", G_CALLBACK(ListViewNative::OnPress), this);

    // The colours are the list's own: no theme background under the rows.
    GtkCssProvider* css = gtk_css_provider_new();
    // The priority is above the application level, so these colours win over any application-wide
    // CSS.
    gtk_style_context_add_provider(gtk_widget_get_style_context(tree), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    // The provider lives as long as the tree view; the stored data releases it.
    g_object_set_data_full(G_OBJECT(tree), kColoursKey, css, g_object_unref);
    // Clearing the remembered style here, and resetting nativeVersion_ below, makes the next
    // UpdateNative load the colours and fill the rows of the new widget.
    nativeStyle_.clear();

    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scrolled), tree);
    nativeVersion_ = ~0u;
    return scrolled;
}

// Brings the native list in line with the model in a fixed order: colours, rows, selection, then
// the row asked to be shown.
void ListView::UpdateNative(GtkWidget* widget) {
    GtkTreeView* tree = TreeOf(widget);
    auto* css = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(tree), kColoursKey));
    // The tree's background is transparent so that OnDraw's bands and row colours show through;
    // selected rows take the list's selection colours.
    std::string style =
        "treeview.view { background-color: transparent; color: #000000; }"
        " treeview.view:selected { background-color: " +
        CssColor(selectedBackground_) + "; color: " + CssColor(selectedText_) + "; }";
    // The CSS is reloaded only when its text changed.
    if (style != nativeStyle_) {
        gtk_css_provider_load_from_data(css, style.c_str(), -1, nullptr);
        nativeStyle_ = std::move(style);
    }
    GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(tree));
    // Rows are touched only when version_ has moved since the last update.
    if (nativeVersion_ != version_) {
        GtkTreeModel* model = GTK_TREE_MODEL(store);
        if (gtk_tree_model_iter_n_children(model, nullptr) == GetItemCount()) {
            // The same rows with new texts (a name being typed): changed in
            // place, so that the list keeps its scroll position.
            GtkTreeIter iter;
            bool more = gtk_tree_model_get_iter_first(model, &iter);
            for (size_t i = 0; more && i < rows_.size(); ++i) {
                gchar* shown = nullptr;
                gtk_tree_model_get(model, &iter, 0, &shown, -1);
                std::string text = ToUtf8(rows_[i].text);
                if (!shown || text != shown) {
                    gtk_list_store_set(store, &iter, 0, text.c_str(), -1);
                }
                g_free(shown);
                more = gtk_tree_model_iter_next(model, &iter);
            }
        } else {
            // A different row count clears the store and refills it in the model's order.
            gtk_list_store_clear(store);
            for (const Row& row : rows_) {
                GtkTreeIter iter;
                gtk_list_store_insert_with_values(store, &iter, -1, 0, ToUtf8(row.text).c_str(),
                                                  -1);
            }
        }
        nativeVersion_ = version_;
    }
    // The selection is set after the rows, since its path refers to the store as it is now; the
    // resulting OnSelectionChanged ignores a row the list already has selected.
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree);
    int selected = GetNextSelected();
    if (selected < 0) {
        gtk_tree_selection_unselect_all(selection);
    } else {
        GtkTreePath* path = gtk_tree_path_new_from_indices(selected, -1);
        gtk_tree_selection_select_path(selection, path);
        gtk_tree_path_free(path);
    }
    if (visibleRow_ >= 0 && visibleRow_ < GetItemCount()) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(visibleRow_, -1);
        gtk_tree_view_scroll_to_cell(tree, path, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(path);
    }
    // visibleRow_ is used up on every update, in range or not, so a row asked for by EnsureVisible
    // is scrolled to once.
    visibleRow_ = -1;
    // Redraws so that the bands and row colours follow the changes.
    gtk_widget_queue_draw(GTK_WIDGET(tree));
}

}  // namespace platform
