/*
 * Makes the GTK button that stands for a push button on a display and turns its clicks into Click,
 * which tells the parent.
 */
#include <gtk/gtk.h>

#include "platform/text/codecs.h"
#include "platform/ui/push_button.h"

namespace platform {
namespace {

void OnPushClicked(GtkButton*, gpointer data) {
    auto* button = static_cast<PushButton*>(data);
    // Clicks that arrive while the control writes its own label, or while its top-level window is
    // disabled, are dropped.
    if (button->TakesInput()) {
        button->Click();
    }
}

}  // namespace

GtkWidget* PushButton::CreateNative() {
    GtkWidget* button = gtk_button_new_with_label("");
    g_signal_connect(button, "clicked", G_CALLBACK(OnPushClicked), this);
    return button;
}

void PushButton::UpdateNative(GtkWidget* widget) {
    gtk_button_set_label(GTK_BUTTON(widget), ToUtf8(Text()).c_str());
}

}  // namespace platform
