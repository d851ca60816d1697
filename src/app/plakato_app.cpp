#include "app/plakato_app.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "app/main_window/main_dialog.h"
#include "app/startup.h"
#include "controls/message_box.h"
#include "controls/scale.h"
#include "platform/files/test_stop.h"
#include "platform/text/codecs.h"
#include "platform/ui/host.h"
#include "platform/ui/loop.h"

CPlakatoApp theApp;

namespace {

// Termination signals received so far; the handler only counts, wakes the
// loop and, at the second, ends the process.
std::atomic<int> signalsReceived{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The pipe through which the handler wakes the loop: read end, write end.
int wakePipe[2] = {-1, -1};

// Each line of a box's texts on standard error, named as the program.
void TellOnStandardError(const std::pair<std::wstring, std::wstring>& texts) {
    std::string lines;
    for (const std::wstring& text : {texts.first, texts.second}) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(L'\n', start);
            if (end == std::wstring::npos) {
                end = text.size();
            }
            lines += "Plakato: " + platform::ToUtf8(text.substr(start, end - start)) + "\n";
            start = end + 1;
        }
    }
    std::fputs(lines.c_str(), stderr);
    std::fflush(stderr);
}

// A box that a termination signal keeps from showing, however late in its
// building it comes, or ends before its next pass. Test builds can raise
// the signal at each named step.
class BoxUntilSignal : public CModernUIMessageBox {
  public:
    bool OnInitDialog() override {
        StopHereForTest("box-created");
        const bool focusFirst = CModernUIMessageBox::OnInitDialog();
        StopHereForTest("box-laid-out");
        return focusFirst;
    }
    bool ContinueModal() override {
        if (asked_ < 2) {
            StopHereForTest(asked_ == 0 ? "box-showing" : "box-shown");
            ++asked_;
        }
        if (EndedBySignal()) {
            m_endedBySignal = true;
            return false;
        }
        return CModernUIMessageBox::ContinueModal();
    }

    bool m_endedBySignal = false;

  private:
    int asked_ = 0;
};

// Once a signal asked the program to end, nobody may be there to answer a
// box (a service manager, a session that logs out): what it would say goes
// to standard error instead.
void ShowBox(const std::pair<std::wstring, std::wstring>& texts) {
    if (texts.first.empty()) {
        return;
    }
    if (EndedBySignal()) {
        TellOnStandardError(texts);
        return;
    }
    BoxUntilSignal box;
    box.SetTexts(texts.first.c_str(), texts.second.c_str());
    StopHereForTest("box-made");
    box.DoModal();
    // Nobody answered it: what it said may not have been seen.
    if (box.m_endedBySignal) {
        TellOnStandardError(texts);
    }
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

// Runs in the loop, woken by the handler. Only the first signal writes to
// the pipe, so the close starts once and the pipe needs no more watching.
gboolean OnTerminationSignal(gint, GIOCondition, gpointer) {
    g_timeout_add(20, CloseStep, nullptr);
    return G_SOURCE_REMOVE;
}

// Async-signal-safe only. The first signal starts the orderly close; a
// second one means that close is waiting for something, and the signal's
// own default action ends the process at once.
void OnSignal(int number) {
    const int savedErrno = errno;
    if (signalsReceived.fetch_add(1) == 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &wake, 1);
    } else {
        static const char said[] = "Plakato: ended by a second signal\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, said, sizeof said - 1);
        signal(number, SIG_DFL);
        // Delivered as soon as this handler returns, as the signal is
        // blocked while it runs.
        raise(number);
    }
    errno = savedErrno;
}

}  // namespace

void CloseOnTerminationSignals() {
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("Plakato: no pipe for termination signals");
        return;
    }
    g_unix_fd_add(wakePipe[0], G_IO_IN, OnTerminationSignal, nullptr);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&action.sa_mask, signal);
    }
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (sigaction(signal, &action, nullptr) != 0) {
            std::perror("Plakato: termination signal not handled");
        }
    }
}

bool EndedBySignal() {
    return signalsReceived.load() > 0;
}

bool CPlakatoApp::InitInstance() {
    SetDisplayScale(platform::CurrentHost().ScreenDpi());
    if (!PrepareRun()) {
        ShowBox({L"No configuration file found. Please Reinstall Plakato.", L""});
    }
    // Once per run: an update that was resolved at start, and where the
    // files are that this run keeps as they are.
    ShowBox(InterruptedUpdateMessage());
    ShowBox(UnreadFilesMessage());
    // A signal during the boxes of start-up: the main window never opens.
    if (EndedBySignal()) {
        return false;
    }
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
        // this run are not in it (on standard error after a signal).
        ShowBox(SaveFailureMessage(problem));
    }
    return 0;
}
