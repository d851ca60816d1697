// The native side of EditControl: a GtkEntry in the GTK host's layer over
// the window's drawing, at the field's text area.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "platform/text/codecs.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/native_placement.h"
#include "platform/ui/top_level.h"

namespace platform {
namespace {}  // namespace

struct EditControl::Native {
    // Where and how the entry stands; kept to see when it must follow.
    struct Placement {
        Rect rect;  // top-level client coordinates
        bool shown = false;
        bool sensitive = true;
        bool topEnabled = true;  // false while a modal run holds the window
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    EditControl* edit = nullptr;
    GtkWidget* entry = nullptr;
    GtkWidget* layer = nullptr;
    GtkCssProvider* css = nullptr;
    std::string style;
    Placement placed;
    bool placedOnce = false;
    bool syncPosted = false;
    gulong changedHandler = 0;
    gulong drawHandler = 0;

    static Placement Wanted(EditControl& edit) {
        edit.EnsureFrame();
        Window& top = edit.TopLevel();
        Point origin = edit.ClientToScreen(edit.textArea_.top_left());
        Point topOrigin = top.ClientToScreen({0, 0});
        Rect rect = Rect::from_size(origin.x - topOrigin.x, origin.y - topOrigin.y,
                                    edit.textArea_.width(), edit.textArea_.height());
        return {rect, ShownInTopLevel(edit) && !rect.is_empty(), EnabledInTree(edit),
                top.IsEnabled()};
    }

    static void OnChanged(GtkEditable* editable, gpointer data) {
        auto* n = static_cast<Native*>(data);
        std::wstring text = FromUtf8(gtk_entry_get_text(GTK_ENTRY(editable)));
        int position = gtk_editable_get_position(editable);
        n->edit->UserEdited(std::move(text), position < 0 ? 0 : static_cast<size_t>(position));
    }

    static gboolean OnFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
        auto* n = static_cast<Native*>(data);
        if (!n->edit->HasFocus()) {
            n->edit->SetFocus();
        }
        return FALSE;
    }

    static void OnDestroyed(GtkWidget*, gpointer data) {
        // The top-level window went and took the entry with it.
        auto* n = static_cast<Native*>(data);
        n->entry = nullptr;
        n->layer = nullptr;
    }

    // Every repaint of the window: a move or a change of visibility of the
    // field or of a parent shows here first.
    static gboolean OnLayerDraw(GtkWidget*, cairo_t*, gpointer data) {
        auto* n = static_cast<Native*>(data);
        if (!n->syncPosted && Wanted(*n->edit) != n->placed) {
            n->syncPosted = true;
            EditControl* edit = n->edit;
            edit->Post([edit] { edit->SyncNative(); });
        }
        return FALSE;
    }
};

// Made here, where the native part is known.
EditControl::EditControl() {
    SetTabStop(true);
}

EditControl::~EditControl() {
    DropNative();
}

bool EditControl::OnDisplay() {
    return GtkHostOf(*this) != nullptr;
}

void EditControl::SyncNative() {
    if (native_ && !native_->entry) {
        DropNative();
    }
    if (!native_) {
        GtkHost* host = GtkHostOf(*this);
        GtkWidget* layer = host ? host->NativeLayer(TopLevel()) : nullptr;
        if (!layer) {
            return;
        }
        auto n = std::make_unique<Native>();
        n->edit = this;
        n->layer = layer;
        n->entry = gtk_entry_new();
        gtk_entry_set_has_frame(GTK_ENTRY(n->entry), FALSE);
        // No minimum width of its own: it takes the text area's.
        gtk_entry_set_width_chars(GTK_ENTRY(n->entry), 0);
        n->css = gtk_css_provider_new();
        gtk_style_context_add_provider(gtk_widget_get_style_context(n->entry),
                                       GTK_STYLE_PROVIDER(n->css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        gtk_fixed_put(GTK_FIXED(layer), n->entry, 0, 0);
        n->changedHandler =
            g_signal_connect(n->entry, "changed", G_CALLBACK(Native::OnChanged), n.get());
        g_signal_connect(n->entry, "focus-in-event", G_CALLBACK(Native::OnFocusIn), n.get());
        g_signal_connect(n->entry, "destroy", G_CALLBACK(Native::OnDestroyed), n.get());
        n->drawHandler = g_signal_connect(layer, "draw", G_CALLBACK(Native::OnLayerDraw), n.get());
        native_ = std::move(n);
    }
    Native& n = *native_;
    n.syncPosted = false;

    Native::Placement wanted = Native::Wanted(*this);
    if (!n.placedOnce || wanted != n.placed) {
        gtk_fixed_move(GTK_FIXED(n.layer), n.entry, wanted.rect.left, wanted.rect.top);
        gtk_widget_set_size_request(n.entry, std::max(wanted.rect.width(), 1),
                                    std::max(wanted.rect.height(), 1));
        gtk_widget_set_visible(n.entry, wanted.shown);
        gtk_widget_set_sensitive(n.entry, wanted.sensitive);
        // A window under a modal run keeps its look but takes no input.
        gtk_widget_set_can_focus(n.entry, wanted.topEnabled);
        n.placed = wanted;
        n.placedOnce = true;
    }

    gtk_editable_set_editable(GTK_EDITABLE(n.entry), !readOnly_ && n.placed.topEnabled);
    std::string style = "entry { color: " + CssColor(TextColor()) +
                        "; background-color: " + CssColor(BackgroundColor()) +
                        "; background-image: none; border: none; border-radius: 0;"
                        " box-shadow: none; outline: none; margin: 0; padding: 0 1px;"
                        " min-height: 0; font-family: \"" +
                        font_.family() + "\"; font-weight: " + std::to_string(font_.weight()) +
                        "; font-size: " + std::to_string(font_.pixel_height()) + "px; }";
    if (style != n.style) {
        GError* error = nullptr;
        if (!gtk_css_provider_load_from_data(n.css, style.c_str(), -1, &error)) {
            g_warning("edit style: %s", error ? error->message : "?");
        }
        if (error) {
            g_error_free(error);
        }
        n.style = std::move(style);
    }

    std::string text = ToUtf8(Text());
    if (text != gtk_entry_get_text(GTK_ENTRY(n.entry))) {
        // The program's own change: the field has told its parent already.
        g_signal_handler_block(n.entry, n.changedHandler);
        gtk_entry_set_text(GTK_ENTRY(n.entry), text.c_str());
        gtk_editable_set_position(GTK_EDITABLE(n.entry), -1);
        g_signal_handler_unblock(n.entry, n.changedHandler);
    }
}

void EditControl::DropNative() {
    if (!native_) {
        return;
    }
    Native& n = *native_;
    if (n.entry) {
        g_signal_handlers_disconnect_by_data(n.entry, &n);
        g_signal_handler_disconnect(n.layer, n.drawHandler);
        gtk_widget_destroy(n.entry);
    }
    if (n.css) {
        g_object_unref(n.css);
    }
    native_.reset();
}

void EditControl::FocusNative(bool focus) {
    if (focus) {
        SyncNative();
    }
    if (!native_ || !native_->entry) {
        return;
    }
    GtkWidget* entry = native_->entry;
    if (focus && !gtk_widget_is_focus(entry)) {
        gtk_widget_grab_focus(entry);
    } else if (!focus && gtk_widget_is_focus(entry)) {
        gtk_window_set_focus(GTK_WINDOW(gtk_widget_get_toplevel(entry)), nullptr);
    }
}

}  // namespace platform
