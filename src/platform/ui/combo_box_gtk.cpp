/*
 * Maps a ComboBox onto a GTK combo box text widget, with an entry when the box is editable, and
 * turns its changed signal into ChooseByUser or TypedByUser. UpdateNative refills the native list
 * only when the item version has moved. It then sets the active row, and the entry text when
 * editable, from the model.
 */
#include <gtk/gtk.h>

#include "platform/text/codecs.h"
#include "platform/ui/combo_box.h"

namespace platform {
namespace {

void OnComboChanged(GtkComboBox* combo, gpointer data) {
    auto* box = static_cast<ComboBox*>(data);
    if (!box->TakesInput()) {
        box->RefuseInput();
        return;
    }
    // An active index of -1 means no row is chosen, as happens while the user types into the
    // entry. An index equal to the current selection is the echo of UpdateNative and is skipped.
    int active = gtk_combo_box_get_active(combo);
    if (active >= 0) {
        if (active != box->GetCurSel()) {
            box->ChooseByUser(active);
        }
    } else if (box->IsEditable()) {
        GtkWidget* entry = gtk_bin_get_child(GTK_BIN(combo));
        box->TypedByUser(FromUtf8(gtk_entry_get_text(GTK_ENTRY(entry))));
    }
}

}  // namespace

GtkWidget* ComboBox::CreateNative() {
    GtkWidget* combo = editable_ ? gtk_combo_box_text_new_with_entry() : gtk_combo_box_text_new();
    if (editable_) {
        gtk_entry_set_width_chars(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(combo))), 0);
    }
    g_signal_connect(combo, "changed", G_CALLBACK(OnComboChanged), this);
    // A new widget starts empty, so the version is reset to force a full fill on its first update.
    nativeVersion_ = ~0u;
    return combo;
}

void ComboBox::UpdateNative(GtkWidget* widget) {
    GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(widget);
    if (nativeVersion_ != version_) {
        gtk_combo_box_text_remove_all(combo);
        for (const ItemList::Item& item : items_.Items()) {
            gtk_combo_box_text_append_text(combo, ToUtf8(item.text).c_str());
        }
        nativeVersion_ = version_;
    }
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget), curSel_);
    if (editable_) {
        GtkEntry* entry = GTK_ENTRY(gtk_bin_get_child(GTK_BIN(widget)));
        std::string text = ToUtf8(Text());
        // The write is skipped when the entry already shows the text, so no needless change signal
        // is raised.
        if (text != gtk_entry_get_text(entry)) {
            gtk_entry_set_text(entry, text.c_str());
        }
    }
}

}  // namespace platform
