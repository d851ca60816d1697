#include "updater/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/test_stop.h"
#include "platform/files/update_journal.h"

namespace {

constexpr std::string_view kStaged = ".Brisko2-staged-";
constexpr std::string_view kAside = ".Brisko2-aside-";
// Installations are shallow; the bound keeps a folder loop harmless.
constexpr int kMaxDepth = 16;

std::string Prefix(PrivatePurpose purpose) {
    return std::string(purpose == PrivatePurpose::Staged ? kStaged : kAside);
}

bool HasPrivateForm(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) {
        return false;
    }
    for (char c : name.substr(prefix.size())) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            return false;
        }
    }
    return true;
}

void RemoveIn(int folderFd, const std::string& path, const std::set<std::string>& keep, int depth) {
    DIR* dir = fdopendir(folderFd);
    if (!dir) {
        close(folderFd);
        return;
    }
    std::vector<std::string> folders;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            folders.emplace_back(name);
        } else if (IsLeftoverName(name) && !keep.contains(path + "/" + entry->d_name) &&
                   name != platform::kUpdateJournalName) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    if (depth < kMaxDepth) {
        for (const std::string& folder : folders) {
            const int fd =
                openat(dirfd(dir), folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                RemoveIn(fd, path + "/" + folder, keep, depth + 1);
            }
        }
    }
    closedir(dir);
}

}  // namespace

std::string MakePrivateFile(const std::string& folder, PrivatePurpose purpose, int& fd) {
    std::string pattern = folder + "/" + Prefix(purpose) + "XXXXXX";
    fd = CallFailsForTest("create") ? -1 : mkostemp(pattern.data(), O_CLOEXEC);
    return fd < 0 ? std::string() : pattern;
}

std::string PrivateName(const std::string& folder, PrivatePurpose purpose) {
    int fd = -1;
    std::string path = MakePrivateFile(folder, purpose, fd);
    if (path.empty()) {
        return path;
    }
    close(fd);
    // The name was free a moment ago; the callers create it with calls that
    // fail rather than replace, so a name taken meanwhile costs only a retry.
    // A probe that stays would take the name itself: the name is given up,
    // and the next start removes the probe.
    if (CallFailsForTest("unlink") || unlink(path.c_str()) != 0) {
        return std::string();
    }
    return path;
}

bool IsLeftoverName(std::string_view name) {
    // Plakato's own files beside it are Plakato's to clean up: it may still
    // be writing them while it closes.
    return HasPrivateForm(name, kStaged) || HasPrivateForm(name, kAside) ||
           (platform::IsAtomicTemporaryName(name) &&
            !platform::IsAtomicTemporaryName(name, "Plakato.cfg") &&
            !platform::IsAtomicTemporaryName(name, "Plakato.dat"));
}

void RemoveLeftovers(const std::string& folder) {
    const std::set<std::string> keep = platform::FilesNamedByJournal(folder);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        RemoveIn(fd, folder, keep, 0);
    }
}
