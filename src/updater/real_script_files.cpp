/*
 * Carries out an update script's file work on the real installation. Each fresh file is downloaded
 * into a private file beside its target, checked, and given its final mode. A batch of replace and
 * delete steps then gets private aside names and goes to one journalled commit. Stage must run for
 * each file before Commit, whose steps name the staged paths. If Commit fails before the journal
 * runs, DropStaged removes those staged files and made folders.
 */
#include "updater/real_script_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "platform/process/elf_check.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "updater/confine.h"
#include "updater/download.h"
#include "updater/folders.h"
#include "updater/leftovers.h"
#include "updater/termination.h"

namespace {

// A few tries cover a name another process took in the meantime.
constexpr int kNameAttempts = 8;

// Example: "a/b.txt" gives "a", "/x" gives "/", and "b.txt" gives ".", the current folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The mode the new file takes: the old file's, else what a new file gets.
mode_t ModeFor(const std::string& target, bool executable) {
    struct stat st;
    // lstat does not follow links, so a link or a missing target takes the default mode below.
    if (lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return st.st_mode & 0777;
    }
    // umask can only be read by setting it, so it is set to 0 and restored at once; with a mask of
    // 022 an executable gets 0755 and other files get 0644.
    mode_t mask = umask(0);
    umask(mask);
    return (executable ? 0777 : 0666) & ~mask;
}

// A target that is a program already: any execute bit set.
bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

std::wstring Wide(const std::string& path) {
    return platform::FromUtf8(path);
}

// Nothing applied: the staged files and made folders go.
void DropStaged(const std::vector<platform::UpdateStep>& steps) {
    // rmdir only removes empty folders, so going backwards lets files go before folders made
    // earlier in the list for them.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->kind == platform::UpdateStep::Kind::Replace) {
            unlink(step->first.c_str());
        } else if (step->kind == platform::UpdateStep::Kind::Folder) {
            rmdir(step->first.c_str());
        }
    }
}

}  // namespace

std::optional<std::string> RealScriptFiles::Confine(std::wstring_view path) {
    return ConfineLocalPath(run_.appFolder, path);
}

// Mode 0755 before the umask; an existing folder makes mkdir fail, so the result is true only when
// this call made it.
bool RealScriptFiles::MakeFolder(const std::string& folder) {
    return mkdir(folder.c_str(), 0755) == 0;
}

// rmdir refuses a folder with files, which leaves it in place; errors are ignored.
void RealScriptFiles::RemoveFolder(const std::string& folder) {
    rmdir(folder.c_str());
}

bool RealScriptFiles::Stage(const std::wstring& object, const std::string& target, bool executable,
                            std::string& staged, std::wstring& problem) {
    struct stat st;
    // A folder in the target's place cannot be replaced by a file, so it is refused before
    // anything is downloaded.
    if (lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        problem =
            platform::Format(L"Unable to replace %s: %s", Wide(target), GetSystemErrorText(EISDIR));
        return false;
    }
    // A target that is already executable forces the ELF check and an executable mode even when
    // the script did not ask for them.
    executable = executable || IsExecutableFile(target);

    const std::wstring address = run_.host + run_.profile.basePath + object;
    int fd = -1;
    // Made in the target's own folder, so the later replace is a rename within that folder.
    staged = MakePrivateFile(FolderOf(target), PrivatePurpose::Staged, fd);
    if (staged.empty()) {
        problem =
            platform::Format(L"Unable to replace %s: %s", Wide(target), GetSystemErrorText(errno));
        return false;
    }
    bool overRoom = false;
    // The target's folder is passed so the download can be held against the room there; overRoom
    // tells when that stopped it.
    const int status = DownloadToDescriptor(run_.host, run_.profile.basePath + object, fd,
                                            FolderOf(target), &overRoom);
    bool ok = status == 200;
    if (status == 999) {
        // Too large for the room: which file, as the reason alone does not say.
        problem = overRoom ? platform::Format(L"%s\n\r%s", address, LastDownloadError)
                           : LastDownloadError;
    } else if (!ok) {
        problem = platform::Format(L"%s\n\rHTTP error: %d", address, status);
    } else if (executable && !IsCompleteElfFile(fd, NativeElfKind())) {
        ok = false;
        problem = platform::Format(L"%s\n\rNot a complete program for this computer", address);
    } else if (fchmod(fd, ModeFor(target, executable)) != 0 || fsync(fd) != 0) {
        ok = false;
        problem =
            platform::Format(L"Unable to replace %s: %s", Wide(target), GetSystemErrorText(errno));
    }
    // close is always tried, but its failure only counts when nothing failed before, so the first
    // reason is the one shown.
    if (close(fd) != 0 && ok) {
        ok = false;
        problem =
            platform::Format(L"Unable to replace %s: %s", Wide(target), GetSystemErrorText(errno));
    }
    // After a failure no staged file remains and `staged` is empty.
    if (!ok) {
        unlink(staged.c_str());
        staged.clear();
    }
    return ok;
}

bool RealScriptFiles::Commit(std::vector<platform::UpdateStep> steps, std::wstring& problem) {
    // Every old file gets a private name of its own before the journal
    // names it.
    std::set<std::string> taken;
    for (platform::UpdateStep& step : steps) {
        // For a Replace the old file is the target in `second`; for a Delete it is `first`.
        const std::string& old =
            step.kind == platform::UpdateStep::Kind::Replace ? step.second : step.first;
        if (step.kind != platform::UpdateStep::Kind::Replace &&
            step.kind != platform::UpdateStep::Kind::Delete) {
            continue;
        }
        // PrivateName only avoids names already on disk, so two steps in one folder could draw the
        // same one; the set catches that. Drawing goes on until a name is set and unused in this
        // batch, and ends in failure on an empty name or at the ninth draw.
        for (int attempt = 0; step.aside.empty() || taken.contains(step.aside); ++attempt) {
            step.aside = PrivateName(FolderOf(old), PrivatePurpose::Aside);
            if (step.aside.empty() || attempt == kNameAttempts) {
                const bool deleting = step.kind == platform::UpdateStep::Kind::Delete;
                problem = platform::Format(
                    deleting ? L"Unable to delete %s: %s" : L"Unable to replace %s: %s", Wide(old),
                    GetSystemErrorText(errno));
                // Nothing has been applied yet, so the staged files and made folders are removed
                // before returning.
                DropStaged(steps);
                return false;
            }
        }
        taken.insert(step.aside);
    }
    // Kept for the whole commit, whose Run is given CommitRunning::TerminationRequested to check.
    CommitRunning running;
    platform::UpdateCommit commit(platform::ToUtf8(run_.appFolder), std::move(steps));
    return commit.Run(problem, &CommitRunning::TerminationRequested);
}

// True only when the file was unlinked; a missing file gives false.
bool RealScriptFiles::Remove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}
