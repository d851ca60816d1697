/*
 * Decides how the updater is launched. Before an elevated start it checks that pkexec exists and
 * that only root could have written the updater and its folder. It then starts the updater in that
 * folder and watches a pkexec launch from the GLib main loop. UpdaterLaunchFor gives the command
 * line, StartUpdater runs it through Start (which test builds can send to a replaceable starter),
 * and WatchElevation polls every 100 ms until pkexec has ended or become another command.
 */
#include "app/online/updater_start.h"

#include <glib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>

#include "platform/process/start.h"
#include "platform/process/update_switch.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"

namespace {

#ifdef PLAKATO_TEST_HOOKS
UpdaterStarter& TestStarter() {
    static UpdaterStarter starter;
    return starter;
}
#endif

std::string& PkexecPath() {
    static std::string path = kPkexecPath;
    return path;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A path with no "/", or only a leading one, gives "/": "Brisko2" and "/Brisko2" both give
    // "/", while "/opt/p/Brisko2" gives "/opt/p".
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Root's and written by nobody else.
bool IsRootsAlone(const std::string& path, bool folder) {
    struct stat st;
    // lstat rather than stat: a symbolic link is judged as itself and fails the kind test, so it
    // is never followed to a root-owned target.
    if (lstat(path.c_str(), &st) != 0) {
        return false;
    }
    const bool kindOk = folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
    // Owner write is allowed because the owner must be root; write permission for the group or for
    // others makes it false.
    return kindOk && st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<pid_t> Start(const UpdaterLaunch& launch, const std::string& folder,
                           std::string* error) {
#ifdef PLAKATO_TEST_HOOKS
    if (TestStarter()) {
        return TestStarter()(launch, error);
    }
#endif
    return platform::StartProgram(launch.program, launch.arguments, folder, nullptr, error);
}

// The command name of a running process, empty once it is gone.
std::string CommandName(pid_t pid) {
    // An unreadable or vanished entry leaves the stream failed and the name empty.
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

struct ElevationWatch {
    pid_t pid;
    std::function<void()> started;
    std::function<void(const std::wstring&)> refused;
};

// Returning G_SOURCE_REMOVE ends the polling, and the source's destroy notifier then frees the
// watch.
gboolean PollElevation(gpointer data) {
    auto* watch = static_cast<ElevationWatch*>(data);
    int status = 0;
    const pid_t ended = waitpid(watch->pid, &status, WNOHANG);
    if (ended == watch->pid) {
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The codes pkexec ends with when authorization is dismissed or fails. Any other exit, the
        // updater's own included, counts as started.
        if (code == 126 || code == 127) {
            watch->refused(L"The administrator's permission was not given (pkexec ended with " +
                           std::to_wstring(code) + L").");
        } else {
            watch->started();
        }
        return G_SOURCE_REMOVE;
    }
    // The child cannot be waited for, so it is taken as started rather than polled forever.
    if (ended < 0) {
        watch->started();
        return G_SOURCE_REMOVE;
    }
    // Once pkexec has run the updater, the process's comm is no longer "pkexec", which counts as
    // started while it still runs. An empty name leaves the polling going.
    const std::string name = CommandName(watch->pid);
    if (!name.empty() && name != "pkexec") {
        watch->started();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

UpdaterLaunch UpdaterLaunchFor(const std::wstring& updaterPath, int version, bool installed) {
    const std::string updater = platform::ToUtf8(updaterPath);
    const std::string update =
        platform::ToUtf8(platform::Format(UpdateSwitchFormat, static_cast<unsigned>(version)));
    if (installed) {
        // pkexec takes the program to run as its first argument, with the update switch after it.
        return {PkexecPath(), {updater, update}};
    }
    return {updater, {update}};
}

UpdaterStart StartUpdater(const std::wstring& updaterPath, int version, bool installed) {
    UpdaterStart result;
    const UpdaterLaunch launch = UpdaterLaunchFor(updaterPath, version, installed);
    const std::string updater = platform::ToUtf8(updaterPath);
    if (installed) {
        // Checked first, so that a missing pkexec gets its own message rather than a start error.
        if (access(PkexecPath().c_str(), X_OK) != 0) {
            result.error =
                L"pkexec is not installed, so the updater cannot be given the "
                L"administrator's rights it needs.";
            return result;
        }
        // The folder counts too, since whoever may write to it could replace the file inside it.
        if (!IsRootsAlone(updater, false) || !IsRootsAlone(FolderOf(updater), true)) {
            result.error = L"The updater " + updaterPath +
                           L" could have been changed by a user other than root; it is not run "
                           L"with the administrator's rights.";
            return result;
        }
    }
    std::string error;
    result.pid = Start(launch, FolderOf(updater), &error);
    // Set even when the start failed, so the caller knows which route was tried.
    result.elevated = installed;
    if (!result.pid) {
        result.error = platform::FromUtf8(error);
    }
    return result;
}

void WatchElevation(pid_t pid, std::function<void()> started,
                    std::function<void(const std::wstring&)> refused) {
    // Owned by the GLib source from here on: the destroy notifier deletes it when the source is
    // removed.
    auto* watch = new ElevationWatch{pid, std::move(started), std::move(refused)};
    g_timeout_add_full(G_PRIORITY_DEFAULT, 100, PollElevation, watch,
                       [](gpointer data) { delete static_cast<ElevationWatch*>(data); });
}

#ifdef PLAKATO_TEST_HOOKS
void SetPkexecPathForTest(const std::string& path) {
    PkexecPath() = path.empty() ? kPkexecPath : path;
}

// Gives back the replaced starter so that a test can put it back afterwards.
UpdaterStarter SetUpdaterStarterForTest(UpdaterStarter starter) {
    UpdaterStarter old = std::move(TestStarter());
    TestStarter() = std::move(starter);
    return old;
}
#endif
