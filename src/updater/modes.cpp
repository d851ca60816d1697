#include "updater/modes.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/copy_file.h"
#include "platform/files/test_stop.h"
#include "platform/files/update_journal.h"
#include "platform/process/elf_check.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "updater/download.h"
#include "updater/file_ops.h"
#include "updater/folders.h"
#include "updater/leftovers.h"

namespace {

std::string InFolder(const UpdaterRun& run, const std::wstring& name) {
    return platform::ToUtf8(run.appFolder + L"/" + name);
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa;
    struct stat sb;
    return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The old executable's mode, or an executable one for a new file.
mode_t ExecutableMode(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return st.st_mode & 0777;
    }
    mode_t mask = umask(0);
    umask(mask);
    return 0777 & ~mask;
}

// Downloads the hotfix into a private file beside the executable. Its path,
// or empty with the box's text in `problem`.
std::string StageHotfix(const UpdaterRun& run, const std::string& executable,
                        std::wstring& problem) {
    std::wstring_view object = run.profile.hotfixObject;
    if (object.starts_with(L'/')) {
        object.remove_prefix(1);
    }
    const std::string folder = platform::ToUtf8(run.appFolder);
    int fd = -1;
    std::string staged = MakePrivateFile(folder, PrivatePurpose::Staged, fd);
    int status = 999;
    if (staged.empty()) {
        LastDownloadError = GetSystemErrorText(errno);
    } else {
        status = DownloadToDescriptor(run.host, run.profile.hotfixObject, fd, folder);
    }
    bool ok = status == 200;
    if (status == 999) {
        // The reason the transfer broke off, not a status nobody sent.
        problem = platform::Format(L"%s/%s\n\r%s", run.host, object, LastDownloadError);
    } else if (!ok) {
        problem = platform::Format(L"%s/%s\n\rHTTP error: %d", run.host, object, status);
    } else if (!IsCompleteElfFile(fd, NativeElfKind())) {
        ok = false;
        problem = platform::Format(L"%s/%s\n\rNot a complete program for this computer", run.host,
                                   object);
    } else if (fchmod(fd, ExecutableMode(executable)) != 0 || fsync(fd) != 0) {
        ok = false;
        problem = platform::Format(L"Unable to replace %s: %s", platform::FromUtf8(executable),
                                   GetSystemErrorText(errno));
    }
    if (fd >= 0 && close(fd) != 0 && ok) {
        ok = false;
        problem = platform::Format(L"Unable to replace %s: %s", platform::FromUtf8(executable),
                                   GetSystemErrorText(errno));
    }
    if (!ok && !staged.empty()) {
        unlink(staged.c_str());
        staged.clear();
    }
    return staged;
}

// Makes the executable the backup: a second name of it (a copy where the
// file system has none) made under a private name, then put over the old
// backup in one step. False with errno; the old backup is then as it was.
bool KeepAsBackup(const std::string& executable, const std::string& backup,
                  const std::string& folder) {
    // A hotfix stopped or failing before its replacement leaves the backup a
    // second name of the executable; a rename between two names of one file
    // would change nothing and leave the private one behind.
    if (SameFile(executable, backup)) {
        return true;
    }
    const std::string kept = PrivateName(folder, PrivatePurpose::Aside);
    if (kept.empty()) {
        return false;
    }
    if (link(executable.c_str(), kept.c_str()) != 0 &&
        !platform::CopyFileNoReplace(executable, kept)) {
        return false;
    }
    StopHereForTest("hotfix-backup-kept");
    if (rename(kept.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        unlink(kept.c_str());
        errno = error;
        return false;
    }
    return true;
}

}  // namespace

void RunHotfix(const UpdaterRun& run) {
    const std::string executable = InFolder(run, run.profile.executable);
    const std::string backup = InFolder(run, run.profile.backup);

    // The download comes first: a hotfix that does not arrive whole leaves
    // the executable and the backup as they were.
    std::wstring problem;
    const std::string staged = StageHotfix(run, executable, problem);
    StopHereForTest("hotfix-downloaded");
    if (staged.empty()) {
        run.box->Show(problem, BoxButtons::Ok, BoxIcon::Information);
        return;
    }
    // The executable itself is never moved away: one is in place at every
    // moment.
    if (Exists(executable) && !KeepAsBackup(executable, backup, platform::ToUtf8(run.appFolder))) {
        const int error = errno;
        unlink(staged.c_str());
        run.box->Show(platform::Format(L"Unable to keep %s: %s", platform::FromUtf8(backup),
                                       GetSystemErrorText(error)),
                      BoxButtons::Ok, BoxIcon::Information);
        return;
    }
    StopHereForTest("hotfix-backup-made");
    if (rename(staged.c_str(), executable.c_str()) != 0) {
        problem = platform::Format(L"Unable to replace %s: %s", platform::FromUtf8(executable),
                                   GetSystemErrorText(errno));
        unlink(staged.c_str());
        run.box->Show(problem, BoxButtons::Ok, BoxIcon::Information);
        return;
    }
    StopHereForTest("hotfix-replaced");
}

void RunRestore(const UpdaterRun& run) {
    const std::string executable = InFolder(run, run.profile.executable);
    const std::string backup = InFolder(run, run.profile.backup);
    if (!Exists(backup)) {
        return;
    }
    if (!Exists(executable)) {
        RenameNoReplace(backup, executable);
        return;
    }
    StopHereForTest("restore-start");
    if (!NoExchangeForTest() &&
        renameat2(AT_FDCWD, executable.c_str(), AT_FDCWD, backup.c_str(), RENAME_EXCHANGE) == 0) {
        StopHereForTest("restore-swapped");
        return;
    }
    // A file system without the swap in one step: a journalled commit that
    // keeps an executable in place at every moment. The current one waits
    // under a private name (not the fixed parking name, which a stale file
    // may hold) until it becomes the backup.
    const std::string parkedPrivately =
        PrivateName(platform::ToUtf8(run.appFolder), PrivatePurpose::Aside);
    if (parkedPrivately.empty()) {
        return;
    }
    using Kind = platform::UpdateStep::Kind;
    platform::UpdateCommit swap(platform::ToUtf8(run.appFolder),
                                {{Kind::Swap, backup, executable, parkedPrivately},
                                 {Kind::Rename, parkedPrivately, backup, {}}});
    std::wstring ignored;
    swap.Run(ignored);
}

void ResolveInterruptedRestore(const UpdaterRun& run) {
    const std::string executable = InFolder(run, run.profile.executable);
    const std::string backup = InFolder(run, run.profile.backup);
    const std::string parked = InFolder(run, run.profile.backup2);
    if (!Exists(parked)) {
        return;
    }
    if (!Exists(executable)) {
        // Stopped after the executable was parked: undo.
        RenameNoReplace(parked, executable);
    } else if (!Exists(backup)) {
        // Stopped after the backup took the executable's name: finish.
        RenameNoReplace(parked, backup);
    } else if (SameFile(parked, executable)) {
        // Stopped right after parking a second name: undo.
        unlink(parked.c_str());
    }
    // Three different files: not left by a swap; the swap does not need it.
}
