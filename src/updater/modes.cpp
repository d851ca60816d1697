#include "updater/modes.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/files/test_stop.h"
#include "platform/files/update_journal.h"
#include "platform/process/elf_check.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "updater/download.h"
#include "updater/file_ops.h"
#include "updater/folders.h"
#include "updater/leftovers.h"
#include "updater/termination.h"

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

// Two private names in `folder` that differ. False with errno.
bool TwoPrivateNames(const std::string& folder, std::string& first, std::string& second) {
    first = PrivateName(folder, PrivatePurpose::Aside);
    second = first;
    // A few tries cover the name coming up twice.
    for (int attempt = 0; attempt < 8 && !first.empty() && second == first; ++attempt) {
        second = PrivateName(folder, PrivatePurpose::Aside);
    }
    if (second == first) {
        errno = first.empty() ? errno : EEXIST;
    }
    return !second.empty() && second != first;
}

// The hotfix as one journalled commit: the old backup goes aside, the fresh
// executable takes the place of the old one, which keeps a private name, and
// that name becomes the backup. Until the commit stands, a failure undoes it
// and so does the next start after a kill: the executable and the old backup
// come back as they were. The executable itself is never moved away: one is
// in place at every moment. False with the box's text in `problem`.
bool HotfixSteps(const std::string& executable, const std::string& backup,
                 const std::string& staged, const std::string& folder,
                 std::vector<platform::UpdateStep>& steps, std::wstring& problem) {
    using Kind = platform::UpdateStep::Kind;
    struct stat st;
    const bool hasBackup = lstat(backup.c_str(), &st) == 0;
    if (!hasBackup && errno != ENOENT) {
        problem = platform::Format(L"Unable to keep %s: %s", platform::FromUtf8(backup),
                                   GetSystemErrorText(errno));
        return false;
    }
    // A folder cannot be put aside as a file.
    if (hasBackup && S_ISDIR(st.st_mode)) {
        problem = platform::Format(L"Unable to keep %s: %s", platform::FromUtf8(backup),
                                   GetSystemErrorText(EISDIR));
        return false;
    }
    std::string earlier;
    std::string old;
    if (!TwoPrivateNames(folder, earlier, old)) {
        problem = platform::Format(L"Unable to replace %s: %s", platform::FromUtf8(executable),
                                   GetSystemErrorText(errno));
        return false;
    }
    // Without an executable there is nothing to keep: the backup stays.
    const bool hasExecutable = Exists(executable);
    if (hasExecutable && hasBackup) {
        steps.push_back({Kind::Delete, backup, {}, earlier});
    }
    steps.push_back({Kind::Replace, staged, executable, old});
    if (hasExecutable) {
        steps.push_back({Kind::Rename, old, backup, {}});
    }
    return true;
}

void ShowReason(const UpdaterRun& run, const std::wstring& problem) {
    run.box->Show(problem, BoxButtons::Ok, BoxIcon::Information);
}

}  // namespace

void RunHotfix(const UpdaterRun& run) {
    const std::string executable = InFolder(run, run.profile.executable);
    const std::string backup = InFolder(run, run.profile.backup);
    const std::string folder = platform::ToUtf8(run.appFolder);

    // The download comes first: a hotfix that does not arrive whole leaves
    // the executable and the backup as they were.
    std::wstring problem;
    const std::string staged = StageHotfix(run, executable, problem);
    StopHereForTest("hotfix-downloaded");
    if (staged.empty()) {
        ShowReason(run, problem);
        return;
    }
    std::vector<platform::UpdateStep> steps;
    if (!HotfixSteps(executable, backup, staged, folder, steps, problem)) {
        unlink(staged.c_str());
        ShowReason(run, problem);
        return;
    }
    bool done = false;
    {
        CommitRunning running;
        platform::UpdateCommit commit(folder, std::move(steps));
        done = commit.Run(problem, &CommitRunning::TerminationRequested);
    }
    if (!done) {
        // Asked to end: the commit undid itself, the signal ends the run.
        CommitRunning::EndIfTerminationRequested();
    }
    // A commit that stands may still tell what it could not tidy away.
    if (!done || !problem.empty()) {
        ShowReason(run, problem);
    }
}

void RunRestore(const UpdaterRun& run) {
    const std::string executable = InFolder(run, run.profile.executable);
    const std::string backup = InFolder(run, run.profile.backup);
    auto fail = [&](int error) {
        ShowReason(run, platform::Format(L"Unable to restore %s: %s", platform::FromUtf8(backup),
                                         GetSystemErrorText(error)));
    };
    struct stat st;
    if (lstat(backup.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            fail(errno);
        }
        return;
    }
    // Swapped in, a folder would become the executable, and a link to the
    // executable a link to itself.
    if (!S_ISREG(st.st_mode)) {
        ShowReason(run, platform::Format(L"Unable to restore %s: Not a regular file",
                                         platform::FromUtf8(backup)));
        return;
    }
    if (!Exists(executable)) {
        if (!RenameNoReplace(backup, executable)) {
            fail(errno);
        }
        return;
    }
    StopHereForTest("restore-start");
    if (!NoExchangeForTest()) {
        const bool failing = FailsHereForTest(
            "PLAKATO_TEST_FAIL_COMMIT", "exchange:" + platform::ToUtf8(run.profile.executable));
        if (!failing && renameat2(AT_FDCWD, executable.c_str(), AT_FDCWD, backup.c_str(),
                                  RENAME_EXCHANGE) == 0) {
            StopHereForTest("restore-swapped");
            return;
        }
        // Only a file system that cannot swap in one step takes the way below.
        if (errno != EINVAL && errno != ENOSYS) {
            fail(errno);
            return;
        }
    }
    // A file system without the swap in one step: a journalled commit that
    // keeps an executable in place at every moment. The current one waits
    // under a private name (not the fixed parking name, which a stale file
    // may hold) until it becomes the backup.
    const std::string parkedPrivately =
        PrivateName(platform::ToUtf8(run.appFolder), PrivatePurpose::Aside);
    if (parkedPrivately.empty()) {
        fail(errno);
        return;
    }
    using Kind = platform::UpdateStep::Kind;
    platform::UpdateCommit swap(platform::ToUtf8(run.appFolder),
                                {{Kind::Swap, backup, executable, parkedPrivately},
                                 {Kind::Rename, parkedPrivately, backup, {}}});
    std::wstring problem;
    if (!swap.Run(problem) || !problem.empty()) {
        ShowReason(run, problem);
    }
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
