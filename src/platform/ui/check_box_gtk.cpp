/*
 * Builds the GTK check button for a CheckBox and routes its toggled signal into Click, so native
 * clicks take the same path as mouse and keyboard ones.
 */
#include <gtk/gtk.h>

#include "platform/text/codecs.h"
#include "platform/ui/check_box.h"

namespace platform {
namespace {

void OnToggled(GtkToggleButton* toggle, gpointer data) {
    auto* box = static_cast<CheckBox*>(data);
    if (!box->TakesInput()) {
        box->RefuseInput();
        return;
    }
    // UpdateNative's set_active also emits toggled; comparing with IsChecked makes that echo do
    // nothing, so only a real change of state calls Click.
    if ((gtk_toggle_button_get_active(toggle) != FALSE) != box->IsChecked()) {
        box->Click();
    }
}

}  // namespace

GtkWidget* CheckBox::CreateNative() {
    GtkWidget* box = gtk_check_button_new_with_label("");
    g_signal_connect(box, "toggled", G_CALLBACK(OnToggled), this);
    return box;
}

void CheckBox::UpdateNative(GtkWidget* widget) {
    gtk_button_set_label(GTK_BUTTON(widget), ToUtf8(Text()).c_str());
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked_);
}

}  // namespace platform
