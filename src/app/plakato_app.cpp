#include "app/plakato_app.h"

#include <glib-unix.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <signal.h>

#include "app/main_window/main_dialog.h"
#include "app/startup.h"
#include "controls/message_box.h"
#include "controls/scale.h"
#include "platform/ui/host.h"
#include "platform/ui/loop.h"

CPlakatoApp theApp;

namespace {

void ShowBox(const std::pair<std::wstring, std::wstring>& texts) {
    if (texts.first.empty()) {
        return;
    }
    CModernUIMessageBox box;
    box.SetTexts(texts.first.c_str(), texts.second.c_str());
    box.DoModal();
}

// GTK's own dialogs (file chooser, print dialog) end as with their Cancel.
void CancelGtkDialogs() {
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget)) {
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        }
    }
    g_list_free(windows);
}

// Ends what runs, innermost first, as the user would: each dialog as with
// Cancel, then the main window as its power tile does. One step at a time:
// a dialog's run must unwind before the one around it can end.
gboolean CloseStep(gpointer) {
    static const platform::Window* cancelled = nullptr;
    if (!platform::AnyModalRuns()) {
        return G_SOURCE_REMOVE;
    }
    const platform::Window* innermost = platform::InnermostModalWindow();
    auto* mainDialog = dynamic_cast<CMainDialog*>(platform::MainWindow());
    if (innermost == nullptr) {
        CancelGtkDialogs();
    } else if (innermost == mainDialog) {
        mainDialog->OnCloseButton();
        return G_SOURCE_REMOVE;
    } else if (innermost != cancelled) {
        cancelled = innermost;
        if (auto* dialog =
                dynamic_cast<platform::Dialog*>(const_cast<platform::Window*>(innermost))) {
            dialog->OnCancel();
        }
    }
    return G_SOURCE_CONTINUE;
}

gboolean OnTerminationSignal(gpointer) {
    static bool closing = false;
    if (!closing) {
        closing = true;
        g_timeout_add(20, CloseStep, nullptr);
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

void CloseOnTerminationSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(signal, OnTerminationSignal, nullptr);
    }
}

bool CPlakatoApp::InitInstance() {
    SetDisplayScale(platform::CurrentHost().ScreenDpi());
    if (!PrepareRun()) {
        CModernUIMessageBox box;
        box.SetTexts(L"No configuration file found. Please Reinstall Plakato.", L"");
        box.DoModal();
    }
    // Once per run: an update that was resolved at start, and where the
    // files are that this run keeps as they are.
    ShowBox(InterruptedUpdateMessage());
    ShowBox(UnreadFilesMessage());
    CMainDialog dialog;
    platform::SetMainWindow(&dialog);
    dialog.DoModal();
    platform::SetMainWindow(nullptr);
    return false;
}

int CPlakatoApp::ExitInstance() {
    SettingsSaveProblem problem;
    if (!SaveOptionValues(&problem)) {
        // The old file stays as it was; the user learns why the changes of
        // this run are not in it.
        ShowBox(SaveFailureMessage(problem));
    }
    return 0;
}
