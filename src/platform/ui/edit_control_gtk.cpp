// The native side of EditControl: a GtkEntry at the field's text area, in
// the colours of the field's state.
#include <gtk/gtk.h>

#include <string>

#include "platform/text/codecs.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/native_placement.h"

namespace platform {
namespace {

// The user typed into the entry.
void OnEntryChanged(GtkEditable* editable, gpointer data) {
    auto* edit = static_cast<EditControl*>(data);
    if (!edit->TakesInput()) {
        return;  // the program's own change, or none it takes
    }
    std::wstring text = FromUtf8(gtk_entry_get_text(GTK_ENTRY(editable)));
    int position = gtk_editable_get_position(editable);
    edit->UserEdited(std::move(text), position < 0 ? 0 : static_cast<size_t>(position));
}

}  // namespace

GtkWidget* EditControl::CreateNative() {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
    // No minimum width of its own: it takes the text area's.
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 0);
    g_signal_connect(entry, "changed", G_CALLBACK(OnEntryChanged), this);
    return entry;
}

void EditControl::UpdateNative(GtkWidget* widget) {
    // A window under a modal run keeps its look but takes no input.
    const bool topEnabled = TopLevel().IsEnabled();
    gtk_widget_set_can_focus(widget, topEnabled);
    gtk_editable_set_editable(GTK_EDITABLE(widget), !readOnly_ && topEnabled);

    std::string text = ToUtf8(Text());
    if (text != gtk_entry_get_text(GTK_ENTRY(widget))) {
        gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
        // The caret goes after the text the user is typing into; any other
        // field shows where its text begins.
        const bool typing = !readOnly_ && HasFocus();
        gtk_editable_set_position(GTK_EDITABLE(widget), typing ? -1 : 0);
    }
}

std::string EditControl::NativeStyle() const {
    // The layer draws the frame: the entry is only the text line.
    return "entry { color: " + CssColor(TextColor()) +
           "; background-color: " + CssColor(BackgroundColor()) +
           "; background-image: none; border: none; border-radius: 0; box-shadow: none;"
           " outline: none; margin: 0; padding: 0 1px; min-height: 0;" +
           std::string(readOnly_ ? " caret-color: transparent;" : "") + " }";
}

void EditControl::ShowTextStart() {
    if (GtkWidget* widget = NativeWidget()) {
        gtk_editable_set_position(GTK_EDITABLE(widget), 0);
    }
}

}  // namespace platform
