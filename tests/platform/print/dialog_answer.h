// Answers the next GTK print dialog as a user would, from the GLib loop
// that runs it: waits until it shows `opensOn` with the printer's details,
// runs `change` (if any), waits until it shows `endsOn` (the same printer
// unless the change chose another) with its details, lets it settle, then
// gives `response`. Gives up with Cancel when the dialog never gets there.
#pragma once

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <functional>
#include <string>

namespace print_test {

class DialogAnswer {
  public:
    using Change = std::function<void(GtkPrintUnixDialog*)>;

    DialogAnswer(std::string opensOn, int response, Change change = {}, std::string endsOn = {})
        : printer_(std::move(opensOn)),
          endsOn_(endsOn.empty() ? printer_ : std::move(endsOn)),
          response_(response),
          change_(std::move(change)) {
        source_ = g_timeout_add(50, &DialogAnswer::Tick, this);
    }
    ~DialogAnswer() {
        if (source_)
            g_source_remove(source_);
    }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    bool answered() const { return answered_; }

  private:
    static gboolean Tick(gpointer self) { return static_cast<DialogAnswer*>(self)->Poll(); }

    static GtkPrintUnixDialog* ShownDialog() {
        GtkPrintUnixDialog* dialog = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
            if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
                dialog = GTK_PRINT_UNIX_DIALOG(w->data);
        g_list_free(windows);
        return dialog;
    }

    gboolean Poll() {
        GtkPrintUnixDialog* dialog = ShownDialog();
        if (!dialog)
            return G_SOURCE_CONTINUE;
        // Never ready: give up instead of hanging, far beyond the time an idle
        // machine needs for the printers' details.
        if (g_get_monotonic_time() - started_ > kGiveUpMicroseconds) {
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            source_ = 0;
            return G_SOURCE_REMOVE;
        }
        GtkPrinter* selected = gtk_print_unix_dialog_get_selected_printer(dialog);
        if (!selected || printer_ != gtk_printer_get_name(selected) ||
            !gtk_printer_has_details(selected))
            return G_SOURCE_CONTINUE;
        if (change_) {
            change_(dialog);
            change_ = {};
            printer_ = endsOn_;
            settle_ = 10;  // let the dialog take the change in
            return G_SOURCE_CONTINUE;
        }
        if (settle_-- > 0)
            return G_SOURCE_CONTINUE;
        answered_ = true;
        gtk_dialog_response(GTK_DIALOG(dialog), response_);
        source_ = 0;
        return G_SOURCE_REMOVE;
    }

    std::string printer_;
    std::string endsOn_;
    int response_;
    Change change_;
    static constexpr gint64 kGiveUpMicroseconds = 120 * G_USEC_PER_SEC;
    guint source_ = 0;
    gint64 started_ = g_get_monotonic_time();
    int settle_ = 2;
    bool answered_ = false;
};

// Chooses `printer` in the dialog's list of printers, as a click on its row
// does. False when the list shows no such printer.
bool ChoosePrinter(GtkPrintUnixDialog* dialog, const std::string& printer);

}  // namespace print_test
