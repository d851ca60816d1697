#include "updater/gtk_message_box.h"

#include <gtk/gtk.h>

#include "platform/text/codecs.h"

namespace {

// Response ids of our own for the three buttons.
enum { kAbort = 1, kRetry = 2, kIgnore = 3 };

// The texts end lines with "\n\r", which GTK would show as two breaks.
std::string DisplayText(const std::wstring& text) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i > 0 && text[i - 1] == L'\n') {
            continue;
        }
        shown += text[i];
    }
    return platform::ToUtf8(shown);
}

}  // namespace

BoxAnswer GtkUpdaterMessageBox::Show(const std::wstring& text, BoxButtons buttons, BoxIcon icon) {
    if (!initialised_) {
        initialised_ = true;
        available_ = gtk_init_check(nullptr, nullptr);
    }
    // Without a display nobody can answer: the safe answer ends the work.
    if (!available_) {
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Abort;
    }

    GtkWidget* dialog = gtk_message_dialog_new(
        nullptr, GTK_DIALOG_MODAL,
        icon == BoxIcon::Information ? GTK_MESSAGE_INFO : GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE,
        "%s", DisplayText(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), platform::ToUtf8(BoxTitle).c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    if (buttons == BoxButtons::Ok) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    } else {
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), "Abort", kAbort, "Retry", kRetry, "Ignore",
                               kIgnore, nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), kAbort);
    }
    int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }

    if (buttons == BoxButtons::Ok) {
        return BoxAnswer::Ok;
    }
    switch (response) {
        case kRetry:
            return BoxAnswer::Retry;
        case kIgnore:
            return BoxAnswer::Ignore;
        default:
            // Closing the box ends the work as Abort does.
            return BoxAnswer::Abort;
    }
}
