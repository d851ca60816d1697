#include "updater/modes.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "updater/download.h"
#include "updater/file_ops.h"
#include "updater/folders.h"

namespace {

std::string InFolder(const UpdaterRun& run, const std::wstring& name) {
    return platform::ToUtf8(run.appFolder + L"/" + name);
}

// A fresh executable that had no file to take its mode from.
void MakeExecutable(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        mode_t readable = st.st_mode & 0444;
        chmod(path.c_str(), (st.st_mode & 0777) | (readable >> 2));
    }
}

}  // namespace

void RunHotfix(const UpdaterRun& run) {
    const std::string executable = InFolder(run, run.profile.executable);
    const std::string backup = InFolder(run, run.profile.backup);

    DeleteFile(backup);
    bool hadExecutable = access(executable.c_str(), F_OK) == 0;
    if (hadExecutable && !CopyNoReplace(executable, backup)) {
        // Without a backup the executable is not touched.
        run.box->Show(platform::Format(L"Unable to keep %s: %s", platform::FromUtf8(backup),
                                       GetSystemErrorText(errno)),
                      BoxButtons::Ok, BoxIcon::Information);
        return;
    }

    int status = DownloadFile(run.host, run.profile.hotfixObject, platform::FromUtf8(executable));
    if (status == 200) {
        if (!hadExecutable) {
            MakeExecutable(executable);
        }
        return;
    }
    std::wstring_view object = run.profile.hotfixObject;
    if (object.starts_with(L'/')) {
        object.remove_prefix(1);
    }
    run.box->Show(platform::Format(L"%s/%s\n\rHTTP error: %d", run.host, object, status),
                  BoxButtons::Ok, BoxIcon::Information);
    // The executable was never touched; the backup goes as it would have
    // taken the executable's name back.
    if (hadExecutable) {
        DeleteFile(backup);
    }
}

void RunRestore(const UpdaterRun& run) {
    const std::string executable = InFolder(run, run.profile.executable);
    const std::string backup = InFolder(run, run.profile.backup);
    const std::string parked = InFolder(run, run.profile.backup2);
    if (access(backup.c_str(), F_OK) != 0) {
        return;
    }

    bool hadExecutable = access(executable.c_str(), F_OK) == 0;
    if (hadExecutable && !RenameNoReplace(executable, parked)) {
        return;
    }
    if (!RenameNoReplace(backup, executable)) {
        if (hadExecutable) {
            RenameNoReplace(parked, executable);
        }
        return;
    }
    if (hadExecutable && !RenameNoReplace(parked, backup)) {
        // Back to where we started: the executable and its backup as they were.
        if (RenameNoReplace(executable, backup)) {
            RenameNoReplace(parked, executable);
        }
    }
}
