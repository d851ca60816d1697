// The GTK side of dropping files: a drawing area of the GTK host as drag
// destination for text/uri-list.
#include <gtk/gtk.h>

#include <string>

#include "platform/ui/drop.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

// The state the three drag handlers share for one drawing area. It is owned by the area's object
// data and deleted with it. dropPoint carries the position from the drop signal to the data
// signal, which GTK delivers later.
struct DropSite {
    Window* top = nullptr;
    Point dropPoint;
};

Point PointOf(gint x, gint y) {
    return {static_cast<int>(x), static_cast<int>(y)};
}

gboolean OnDragMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                      gpointer data) {
    auto* site = static_cast<DropSite*>(data);
    const bool takes = DropTargetAt(*site->top, PointOf(x, y)) != nullptr;
    // An action of 0 tells the source that this point refuses the drop, and COPY tells it the
    // point accepts. Returning TRUE claims the motion for this area, so the area keeps receiving
    // the drag.
    gdk_drag_status(context, takes ? GDK_ACTION_COPY : static_cast<GdkDragAction>(0), time);
    return TRUE;
}

gboolean OnDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                    gpointer data) {
    auto* site = static_cast<DropSite*>(data);
    site->dropPoint = PointOf(x, y);
    GdkAtom target = gtk_drag_dest_find_target(widget, context, nullptr);
    // Refuses at once when the source offers no text/uri-list or nothing at the point takes drops.
    // Finishing with success FALSE ends the drag for the source without fetching any data.
    if (target == GDK_NONE || !DropTargetAt(*site->top, site->dropPoint)) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        return TRUE;
    }
    // The list itself comes later through drag-data-received, which reads the point kept in site.
    gtk_drag_get_data(widget, context, target, time);
    return TRUE;
}

void OnDragDataReceived(GtkWidget*, GdkDragContext* context, gint, gint,
                        GtkSelectionData* selection, guint, guint time, gpointer data) {
    auto* site = static_cast<DropSite*>(data);
    const guchar* bytes = gtk_selection_data_get_data(selection);
    const gint length = gtk_selection_data_get_length(selection);
    // A missing or empty selection ends the drag as failed, and nothing is dispatched.
    if (!bytes || length <= 0) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        return;
    }
    std::string uriList(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    // The file manager waits for the answer; the owner may open a dialog
    // for the files, so they are handed over once the drag is finished.
    gtk_drag_finish(context, TRUE, FALSE, time);
    // The lambda captures the window, the point and the list by value, so they outlive this
    // handler. The point is copied because a later drop on the same area overwrites dropPoint.
    Window* top = site->top;
    const Point point = site->dropPoint;
    top->Post([top, point, uriList = std::move(uriList)] { DispatchDrop(*top, point, uriList); });
}

}  // namespace

void InstallGtkDropTarget(GtkWidget* area, Window& top) {
    static const GtkTargetEntry kUriList[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    // Flags 0 switch off GTK's default destination handling. The three handlers below do all the
    // highlighting, status, data fetching and finishing themselves.
    gtk_drag_dest_set(area, static_cast<GtkDestDefaults>(0), kUriList, 1, GDK_ACTION_COPY);
    // One DropSite per area. The destroy notify deletes it when the area goes away, so the pointer
    // the handlers get stays valid for as long as the signals can fire.
    auto* site = new DropSite{&top, {}};
    g_object_set_data_full(G_OBJECT(area), "plakato-drop-site", site,
                           [](gpointer p) { delete static_cast<DropSite*>(p); });
    g_signal_connect(area, "drag-motion", G_CALLBACK(OnDragMotion), site);
    g_signal_connect(area, "drag-drop", G_CALLBACK(OnDragDrop), site);
    g_signal_connect(area, "drag-data-received", G_CALLBACK(OnDragDataReceived), site);
}

}  // namespace platform
