#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/ui/spin_control.h"

namespace platform {
namespace {

constexpr const char* kDeltaKey = "plakato-delta";

void OnClicked(GtkButton* button, gpointer data) {
    auto* spin = static_cast<SpinControl*>(data);
    if (spin->TakesInput()) {
        spin->PressByUser(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), kDeltaKey)));
    }
}

gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer data) {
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
    g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), spin);
    g_signal_connect(button, "key-press-event", G_CALLBACK(OnKey), spin);
    return button;
}

}  // namespace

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
