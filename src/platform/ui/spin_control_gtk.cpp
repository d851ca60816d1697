#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/ui/spin_control.h"

namespace platform {
namespace {

constexpr const char* kDeltaKey = "plakato-delta";

int DeltaOf(GtkWidget* button) {
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), kDeltaKey));
}

// The mouse goes down on an arrow: the first step, and the repeat begins.
void OnPressed(GtkButton* button, gpointer data) {
    auto* spin = static_cast<SpinControl*>(data);
    if (spin->TakesInput()) {
        spin->BeginHold(DeltaOf(GTK_WIDGET(button)));
    }
}

void OnReleased(GtkButton*, gpointer data) {
    static_cast<SpinControl*>(data)->EndHold();
}

// GTK sends the click of a mouse press when the button comes up over the
// arrow, after the press has stepped already; a click without a press (the
// keyboard, the accessibility layer) steps once.
void OnArrowClicked(GtkButton* button, gpointer data) {
    auto* spin = static_cast<SpinControl*>(data);
    if (!spin->IsHeld() && spin->TakesInput()) {
        spin->PressByUser(DeltaOf(GTK_WIDGET(button)));
    }
}

// While an arrow is held the pointer may leave it: the steps pause there.
gboolean OnCrossing(GtkWidget*, GdkEventCrossing* e, gpointer data) {
    auto* spin = static_cast<SpinControl*>(data);
    if (spin->IsHeld()) {
        spin->SetHoldOver(e->type == GDK_ENTER_NOTIFY);
    }
    return FALSE;
}

gboolean OnArrowKey(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* spin = static_cast<SpinControl*>(data);
    if (e->keyval != GDK_KEY_Up && e->keyval != GDK_KEY_Down) {
        return FALSE;
    }
    if (spin->TakesInput()) {
        spin->PressByUser(e->keyval == GDK_KEY_Up ? -1 : 1);
    }
    return TRUE;  // no focus move between the arrows
}

GtkWidget* Arrow(const char* glyph, int delta, SpinControl* spin) {
    GtkWidget* button = gtk_button_new_with_label(glyph);
    g_object_set_data(G_OBJECT(button), kDeltaKey, GINT_TO_POINTER(delta));
    // "pressed" and "released" are GtkButton's own ends of a mouse press;
    // the released handler runs after the class's, which sends the click.
    g_signal_connect(button, "pressed", G_CALLBACK(OnPressed), spin);
    g_signal_connect(button, "released", G_CALLBACK(OnReleased), spin);
    g_signal_connect(button, "clicked", G_CALLBACK(OnArrowClicked), spin);
    g_signal_connect(button, "enter-notify-event", G_CALLBACK(OnCrossing), spin);
    g_signal_connect(button, "leave-notify-event", G_CALLBACK(OnCrossing), spin);
    g_signal_connect(button, "key-press-event", G_CALLBACK(OnArrowKey), spin);
    return button;
}

}  // namespace

SpinControl::RepeatTiming SpinControl::Repeat() {
    // GTK's defaults, used where there is no display to ask.
    RepeatTiming timing{500, 50};
    GdkScreen* screen = gdk_screen_get_default();
    GtkSettings* settings = screen ? gtk_settings_get_for_screen(screen) : nullptr;
    if (settings) {
        gint delay = 0;
        gint interval = 0;
        g_object_get(settings, "gtk-timeout-initial", &delay, "gtk-timeout-repeat", &interval,
                     nullptr);
        if (delay > 0) {
            timing.delay = static_cast<unsigned>(delay);
        }
        if (interval > 0) {
            timing.interval = static_cast<unsigned>(interval);
        }
    }
    return timing;
}

GtkWidget* SpinControl::CreateNative() {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_set_homogeneous(GTK_BOX(box), TRUE);
    gtk_box_pack_start(GTK_BOX(box), Arrow("\u25B4", -1, this), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), Arrow("\u25BE", 1, this), TRUE, TRUE, 0);
    return box;
}

void SpinControl::UpdateNative(GtkWidget*) {}

std::string SpinControl::NativeStyle() const {
    // Two arrows in the height of an edit field.
    return " button { padding: 0; border-radius: 0; border-top-width: 0; border-bottom-width: 0; }"
           " label { font-size: " +
           std::to_string(std::max(6, GetFont().pixel_height() * 2 / 3)) + "px; }";
}

}  // namespace platform
