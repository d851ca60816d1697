#include <gtk/gtk.h>

#include "platform/text/codecs.h"
#include "platform/ui/input_routing.h"
#include "platform/ui/radio_button.h"

namespace platform {
namespace {

// Runs after GTK's own handling of the click, so the widget shows its new
// state: on for a click on a button that was off, on still for one that was
// on already (which tells the parent too).
void OnRadioClicked(GtkButton* button, gpointer data) {
    auto* radio = static_cast<RadioButton*>(data);
    if (!radio->TakesInput()) {
        radio->RefuseInput();
        return;
    }
    if (!gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button))) {
        return;
    }
    if (radio->IsChecked()) {
        radio->ButtonControl::Click();
    } else {
        radio->Click();
    }
}

// The arrow keys move the check inside the layer's group, as the dialog
// decides; GTK's own moves would stay inside the widget's private group.
gboolean OnRadioKey(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* radio = static_cast<RadioButton*>(data);
    KeyEvent key;
    switch (e->keyval) {
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left:
            key.key = kKeyLeft;
            break;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right:
            key.key = kKeyRight;
            break;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            key.key = kKeyUp;
            break;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            key.key = kKeyDown;
            break;
        default:
            return FALSE;
    }
    if (radio->TakesInput()) {
        DispatchKey(radio->TopLevel(), key);
    }
    return TRUE;
}

}  // namespace

GtkWidget* RadioButton::CreateNative() {
    // Each button has a GTK group of its own with a hidden partner that is
    // on while the button is off; the layer keeps the real group.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    GtkWidget* radio = gtk_radio_button_new_with_label(nullptr, "");
    off_ = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(radio));
    gtk_box_pack_start(GTK_BOX(box), radio, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), off_, FALSE, FALSE, 0);
    gtk_widget_set_no_show_all(off_, TRUE);
    g_signal_connect(radio, "clicked", G_CALLBACK(OnRadioClicked), this);
    g_signal_connect(radio, "key-press-event", G_CALLBACK(OnRadioKey), this);
    return box;
}

void RadioButton::UpdateNative(GtkWidget* widget) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* radio = children ? GTK_WIDGET(children->data) : nullptr;
    g_list_free(children);
    if (!radio) {
        return;
    }
    gtk_button_set_label(GTK_BUTTON(radio), ToUtf8(Text()).c_str());
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(checked_ ? radio : off_), TRUE);
}

}  // namespace platform
