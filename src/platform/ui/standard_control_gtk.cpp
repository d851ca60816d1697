// The native side StandardControl shares: the widget's place in the GTK
// host's layer over the window's drawing, its visibility, sensitivity,
// font and focus.
#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/ui/gtk_host.h"
#include "platform/ui/native_placement.h"
#include "platform/ui/standard_control.h"
#include "platform/ui/top_level.h"

namespace platform {
namespace {}  // namespace

// Owns one control's native widget and what keeps it in step: a draw handler on the layer, a
// set-focus handler on the GtkWindow and a CSS provider, all released by DropNative.
struct StandardControl::Slot {
    // The placement last written into the widget; comparing it with Wanted tells whether a move,
    // size, visibility or sensitivity write is due.
    struct Placement {
        Rect rect;  // top-level client coordinates
        bool shown = false;
        bool sensitive = true;
        bool topEnabled = true;  // only for NativeFollowsTopLevelEnabled
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    StandardControl* control = nullptr;
    GtkWidget* widget = nullptr;
    GtkWidget* layer = nullptr;
    GtkWidget* window = nullptr;  // the GtkWindow holding the layer
    GtkCssProvider* css = nullptr;
    std::string style;
    Placement placed;
    // Forces the first write, since a default Placement can equal the wanted one.
    bool placedOnce = false;
    // Keeps a run of draws from posting more than one SyncNative; SyncNative clears it when it
    // runs.
    bool syncPosted = false;
    gulong drawHandler = 0;
    gulong focusHandler = 0;

    // The native rectangle goes into top-level client coordinates by the difference of screen
    // origins: a control at screen (130, 250) in a top level whose client starts at (100, 200)
    // stands at (30, 50). An empty rectangle counts as hidden.
    static Placement Wanted(StandardControl& c) {
        Window& top = c.TopLevel();
        Rect local = c.NativeRect();
        Point origin = c.ClientToScreen(local.top_left());
        Point topOrigin = top.ClientToScreen({0, 0});
        Rect rect = Rect::from_size(origin.x - topOrigin.x, origin.y - topOrigin.y, local.width(),
                                    local.height());
        return {rect, ShownInTopLevel(c) && !rect.is_empty(), EnabledInTree(c),
                !c.NativeFollowsTopLevelEnabled() || top.IsEnabled()};
    }

    // Every repaint of the window: a move, a change of visibility or of the
    // enabled state of the control, a parent or (where it counts) the
    // top-level window shows here first.
    static gboolean OnLayerDraw(GtkWidget*, cairo_t*, gpointer data) {
        auto* s = static_cast<Slot*>(data);
        // The sync is posted rather than run here, so no widget is moved or resized during GTK's
        // own draw.
        if (!s->syncPosted && Wanted(*s->control) != s->placed) {
            s->syncPosted = true;
            StandardControl* c = s->control;
            c->Post([c] { c->SyncNative(); });
        }
        // FALSE lets the layer's drawing go on.
        return FALSE;
    }

    // The user put the keyboard focus into the widget (a click, GTK's own
    // focus moves): the layer's focus follows.
    static void OnSetFocus(GtkWindow*, GtkWidget* focus, gpointer data) {
        auto* s = static_cast<Slot*>(data);
        // Only a focus landing in this widget or inside it counts, and the HasFocus check keeps a
        // focus the layer already set from being set again.
        if (focus && s->widget &&
            (focus == s->widget || gtk_widget_is_ancestor(focus, s->widget)) &&
            !s->control->HasFocus()) {
            s->control->SetFocus();
        }
    }

    static void OnDestroyed(GtkWidget*, gpointer data) {
        // The top-level window went and took the widget with it.
        auto* s = static_cast<Slot*>(data);
        // The slot itself stays; the next SyncNative finds no widget, drops the slot and builds a
        // new one if a layer exists.
        s->widget = nullptr;
        s->layer = nullptr;
        s->window = nullptr;
    }
};

StandardControl::StandardControl() = default;

StandardControl::~StandardControl() {
    DropNative();
}

GtkWidget* StandardControl::NativeWidget() const {
    return slot_ ? slot_->widget : nullptr;
}

bool StandardControl::OnDisplay() {
    return IsCreated() && GtkHostOf(*this) != nullptr;
}

bool StandardControl::TakesInput() {
    return !syncing_ && IsCreated() && TopLevel().IsEnabled();
}

void StandardControl::RefuseInput() {
    // Input refused during a sync came from the control's own write, so nothing is posted.
    if (!syncing_) {
        Post([this] { SyncNative(); });
    }
}

void StandardControl::SyncNative() {
    // A slot whose widget went with its window is dropped here and rebuilt below.
    if (slot_ && !slot_->widget) {
        DropNative();
    }
    if (!slot_) {
        // An uncreated control, or a host without a layer for this top level, gets no widget; a
        // later paint on a display posts another try.
        if (!IsCreated()) {
            return;
        }
        GtkHost* host = GtkHostOf(*this);
        GtkWidget* layer = host ? host->NativeLayer(TopLevel()) : nullptr;
        if (!layer) {
            return;
        }
        auto s = std::make_unique<Slot>();
        s->control = this;
        s->layer = layer;
        s->window = gtk_widget_get_toplevel(layer);
        // syncing_ covers CreateNative, so signals the new widget sends while it is built are
        // ignored by the callbacks.
        syncing_ = true;
        s->widget = CreateNative();
        syncing_ = false;
        s->css = gtk_css_provider_new();
        // The widget starts at 0, 0; the placement below moves and sizes it.
        gtk_fixed_put(GTK_FIXED(layer), s->widget, 0, 0);
        // The handlers hold the Slot's heap address, which stays the same when the unique_ptr
        // moves into slot_.
        g_signal_connect(s->widget, "destroy", G_CALLBACK(Slot::OnDestroyed), s.get());
        s->drawHandler = g_signal_connect(layer, "draw", G_CALLBACK(Slot::OnLayerDraw), s.get());
        s->focusHandler =
            g_signal_connect(s->window, "set-focus", G_CALLBACK(Slot::OnSetFocus), s.get());
        gtk_widget_show_all(s->widget);
        slot_ = std::move(s);
    }
    Slot& s = *slot_;
    s.syncPosted = false;

    Slot::Placement wanted = Slot::Wanted(*this);
    // The placement is written only when it changed; a new font or text alone skips these calls.
    if (!s.placedOnce || wanted != s.placed) {
        gtk_fixed_move(GTK_FIXED(s.layer), s.widget, wanted.rect.left, wanted.rect.top);
        // The size is at least 1 by 1; an empty rectangle is hidden through wanted.shown instead.
        gtk_widget_set_size_request(s.widget, std::max(wanted.rect.width(), 1),
                                    std::max(wanted.rect.height(), 1));
        gtk_widget_set_visible(s.widget, wanted.shown);
        gtk_widget_set_sensitive(s.widget, wanted.sensitive);
        s.placed = wanted;
        s.placedOnce = true;
    }

    // The dialog font, and no minimum sizes of the theme's own: the widget
    // takes the template's rectangle.
    std::string families;
    // Families A and B give "A", "B" in the CSS.
    for (const std::string& family : font_.families()) {
        families += (families.empty() ? "\"" : ", \"") + family + "\"";
    }
    std::string style = "* { font-family: " + families +
                        "; font-weight: " + std::to_string(font_.weight()) +
                        "; font-size: " + std::to_string(font_.pixel_height()) +
                        "px; }"
                        " button { min-height: 0; min-width: 0; padding: 0; }"
                        " entry { min-height: 0; min-width: 0; padding: 0 2px; }"
                        " checkbutton, radiobutton { padding: 0; min-height: 0; }"
                        " check, radio { min-width: 12px; min-height: 12px; margin: 0 4px 0 0;"
                        " padding: 0; }" +
                        NativeStyle();
    // The CSS is loaded and applied again only when its text changed, as after SetFont or a change
    // that alters NativeStyle.
    if (style != s.style) {
        GError* error = nullptr;
        // A load that fails is warned about and the text still recorded, so the same text is not
        // loaded again on every sync.
        if (!gtk_css_provider_load_from_data(s.css, style.c_str(), -1, &error)) {
            g_warning("control style: %s", error ? error->message : "?");
        }
        if (error) {
            g_error_free(error);
        }
        s.style = std::move(style);
        // Every widget inside takes it (a list's rows, a combo's button).
        std::function<void(GtkWidget*)> apply = [&](GtkWidget* w) {
            GtkStyleContext* context = gtk_widget_get_style_context(w);
            gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(s.css));
            gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(s.css),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
            if (GTK_IS_CONTAINER(w)) {
                gtk_container_forall(
                    GTK_CONTAINER(w),
                    [](GtkWidget* child, gpointer f) {
                        (*static_cast<std::function<void(GtkWidget*)>*>(f))(child);
                    },
                    &apply);
            }
        };
        apply(s.widget);
    }

    // The widget fires signals while UpdateNative writes into it; syncing_ makes TakesInput false
    // so the callbacks ignore them.
    syncing_ = true;
    UpdateNative(s.widget);
    syncing_ = false;
}

void StandardControl::DropNative() {
    if (!slot_) {
        return;
    }
    Slot& s = *slot_;
    // syncing_ stays set through the destroy, so signals from the dying widget reach no control
    // logic.
    syncing_ = true;
    if (s.widget) {
        // When the widget is already gone, OnDestroyed has cleared the layer and window too, and
        // their handlers went with the window, so none are disconnected.
        g_signal_handlers_disconnect_by_data(s.widget, &s);
        g_signal_handler_disconnect(s.layer, s.drawHandler);
        g_signal_handler_disconnect(s.window, s.focusHandler);
        gtk_widget_destroy(s.widget);
    }
    syncing_ = false;
    if (s.css) {
        g_object_unref(s.css);
    }
    slot_.reset();
}

void StandardControl::FocusNative(bool focus) {
    if (focus) {
        // Gaining focus first makes the widget where possible, so that it can take the native
        // focus.
        SyncNative();
    }
    GtkWidget* widget = NativeWidget();
    if (!widget) {
        return;
    }
    GtkWidget* current = gtk_window_get_focus(GTK_WINDOW(slot_->window));
    bool inside = current && (current == widget || gtk_widget_is_ancestor(current, widget));
    // Native focus moves only when it disagrees with the layer's: a widget that cannot take focus
    // itself passes it to its first focusable child, and losing focus clears the window's focus
    // only when it lay inside the widget.
    if (focus && !inside) {
        if (gtk_widget_get_can_focus(widget)) {
            gtk_widget_grab_focus(widget);
        } else {
            gtk_widget_child_focus(widget, GTK_DIR_TAB_FORWARD);
        }
    } else if (!focus && inside) {
        gtk_window_set_focus(GTK_WINDOW(slot_->window), nullptr);
    }
}

}  // namespace platform
