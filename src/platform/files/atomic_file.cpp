/*
 * Writes a file through a fresh temporary in the same folder and a rename over the target, so the
 * target holds either its old contents or the complete new ones. The constructor resolves the
 * target, optionally through links, opens the folder and creates the temporary exclusively; Write
 * appends to it, and Commit syncs, closes, renames and syncs the folder, in that order. Fail keeps
 * only the first error and discards the temporary, after which Write and Commit return false.
 * Temporaries left behind are recognised by their name pattern and removed by
 * RemoveAtomicLeftovers.
 */
#include "platform/files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/files/native_path.h"
#include "platform/files/test_stop.h"
#include "platform/text/codecs.h"

namespace platform {

namespace {

// Sixteen hex digits from the kernel's random source, so that no other user
// can guess the temporary name and put something in its place first.
bool RandomSuffix(std::string& suffix) {
    unsigned char bytes[8];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        // An interrupted call is retried; any other error or a read of nothing gives up, so no
        // suffix is made from fewer than eight random bytes.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    static const char hex[] = "0123456789abcdef";
    suffix.clear();
    for (unsigned char b : bytes) {
        suffix.push_back(hex[b >> 4]);
        suffix.push_back(hex[b & 15]);
    }
    return true;
}

// Where a chain of symbolic links at `path` ends, the last name included
// when it does not exist yet. Gives up after as many links as the system
// follows.
std::string FinalTarget(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        // The buffer is one byte larger than the size lstat reports, so a result that fills it
        // counts as cut short and is not followed; a reported size of 0 gets 256 bytes.
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<size_t>(length) >= link.size()) {
            return path;
        }
        link.resize(static_cast<size_t>(length));
        // A relative link is read from the folder of the link itself: "dir/a" pointing to "b" goes
        // on at "dir/b".
        if (link[0] != '/') {
            const size_t slash = path.rfind('/');
            link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
        path = link;
    }
    return path;
}

}  // namespace

AtomicFile::AtomicFile(std::wstring_view target, AtomicFileOptions options)
    : target_(target), options_(options) {
    auto native = NativePath(target);
    if (native && options_.followLink) {
        native = FinalTarget(*native);
    }
    // A path ending in a slash names a folder, which a file cannot replace.
    if (!native || native->back() == '/') {
        errno = EINVAL;
        Fail("open");
        return;
    }
    const size_t slash = native->rfind('/');
    // "/x" gives folder "/" and name "x"; a bare "x" is taken in the current folder ".".
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : native->substr(0, slash);
    name_ = slash == std::string::npos ? *native : native->substr(slash + 1);
    folderFd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
        Fail("open the folder of");
        return;
    }
    // O_EXCL with O_CREAT never follows a link; a name that is taken (by
    // chance or on purpose) is given up for a fresh one.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        std::string suffix;
        if (!RandomSuffix(suffix)) {
            Fail("create a temporary name for");
            return;
        }
        // Example: "notes.txt" gets a hidden ".notes.txt.", sixteen hex digits and ".tmp", the
        // shape IsAtomicTemporaryName looks for.
        tempName_ = "." + name_ + "." + suffix + ".tmp";
        fd_ = CountedCallFails("create")
                  ? -1
                  : openat(folderFd_, tempName_.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, options_.mode);
        // Only a taken name is tried again, for at most 16 names; any other error stops.
        if (fd_ < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        tempName_.clear();
        Fail("create a temporary file for");
        return;
    }
    struct stat existing;
    // keepMode copies an existing target's permission bits, setuid, setgid and sticky included,
    // following links; without a target, options_.mode stays as given.
    if (options_.keepMode && fstatat(folderFd_, name_.c_str(), &existing, 0) == 0 &&
        fchmod(fd_, existing.st_mode & 07777) != 0) {
        Fail("set the permissions of");
    }
}

AtomicFile::~AtomicFile() {
    // An uncommitted temporary, partly written or not, is closed and removed.
    if (!committed_) {
        Discard();
    }
    if (folderFd_ >= 0) {
        close(folderFd_);
    }
}

#ifdef PLAKATO_TEST_HOOKS
namespace {
int writeFailureForTest = 0;
}  // namespace

void FailAtomicWritesForTest(int error) {
    writeFailureForTest = error;
}
#endif

namespace {

// Test builds: PLAKATO_TEST_FAIL_COMMIT=CALL:NAME ("fsync" or "rename")
// makes that call of the commit of a file named NAME fail, in a process the
// test starts.
bool CommitFailsForTest(std::string_view call, const std::string& name) {
    return FailsHereForTest("PLAKATO_TEST_FAIL_COMMIT", std::string(call) + ":" + name);
}

}  // namespace

bool AtomicFile::Write(std::string_view bytes) {
    if (failed_ || fd_ < 0) {
        return false;
    }
#ifdef PLAKATO_TEST_HOOKS
    if (writeFailureForTest != 0) {
        errno = writeFailureForTest;
        Fail("write");
        return false;
    }
#endif
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                // A write that takes nothing counts as an I/O error, so the loop cannot spin.
                errno = EIO;
            }
            Fail("write");
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool AtomicFile::Commit() {
    if (failed_ || fd_ < 0 || committed_) {
        return false;
    }
    // The data must be on disk before the rename shows it under the target's name, or a crash
    // could leave the target short.
    if (CommitFailsForTest("fsync", name_) || CountedCallFails("fsync") || fsync(fd_) != 0) {
        Fail("write");
        return false;
    }
    const int fd = fd_;
    // fd_ is cleared before the close, so that after a failed close Discard does not close it
    // again but still removes the temporary.
    fd_ = -1;
    if (close(fd) != 0) {
        Fail("write");
        return false;
    }
    const int renamed =
        CommitFailsForTest("rename", name_) ||
                CountedCallFails(options_.noReplace ? "renameat2" : "rename")
            ? -1
        : options_.noReplace
            ? renameat2(folderFd_, tempName_.c_str(), folderFd_, name_.c_str(), RENAME_NOREPLACE)
            : renameat(folderFd_, tempName_.c_str(), folderFd_, name_.c_str());
    if (renamed != 0) {
        Fail("replace");
        return false;
    }
    committed_ = true;
    // After the rename there is no file under the temporary name, so Discard must not try to
    // remove one.
    tempName_.clear();
    // The new name is in place; unless asked for, making the folder entry
    // durable is a best effort that cannot make the write any less complete.
    const bool synced = !CountedCallFails("fsync") && fsync(folderFd_) == 0;
    // Commit keeps the new contents in place and committed_ set even when this fails.
    if (!synced && options_.syncFolder) {
        Fail("write");
        return false;
    }
    return true;
}

bool AtomicFile::CountedCallFails(const char* call) const {
    return options_.syncFolder && CallFailsForTest(call);
}

void AtomicFile::Fail(const char* step) {
    const int code = errno;
    char buffer[256];
    // The result is used as a message pointer, which may point into buffer or elsewhere.
    const char* reason = strerror_r(code, buffer, sizeof buffer);
    // Later failures, such as a close after a failed write, keep the first message.
    if (!failed_) {
        errorNumber_ = code;
        error_ =
            FromUtf8(std::string("Cannot ") + step + " \"") + target_ + L"\": " + FromUtf8(reason);
    }
    failed_ = true;
    Discard();
}

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!tempName_.empty() && folderFd_ >= 0) {
        unlinkat(folderFd_, tempName_.c_str(), 0);
        tempName_.clear();
    }
}

bool IsAtomicTemporaryName(std::string_view entry, std::string_view targetName) {
    constexpr size_t kSuffix = 1 + 16 + 4;  // ".", the digits, ".tmp"
    // The shortest match has 23 characters: a dot, a one-character name and the 21-character
    // suffix.
    if (entry.size() < 1 + 1 + kSuffix || entry[0] != '.' || !entry.ends_with(".tmp")) {
        return false;
    }
    // The sixteen digits start 20 characters from the end, before ".tmp".
    const std::string_view digits = entry.substr(entry.size() - 20, 16);
    if (entry[entry.size() - kSuffix] != '.' ||
        digits.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return false;
    }
    const std::string_view name = entry.substr(1, entry.size() - 1 - kSuffix);
    // An empty targetName accepts the temporaries of any name.
    return targetName.empty() ? !name.empty() : name == targetName;
}

void RemoveAtomicLeftovers(std::wstring_view target) {
    const auto native = NativePath(target);
    if (!native) {
        return;
    }
    const size_t slash = native->rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : native->substr(0, slash);
    // Links are not followed here; only the folder of the path as given is searched.
    const std::string name = slash == std::string::npos ? *native : native->substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (IsAtomicTemporaryName(entry->d_name, name)) {
            // A failed removal is ignored and the scan goes on.
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

bool WriteFileAtomically(std::wstring_view target, std::string_view bytes,
                         AtomicFileOptions options, std::wstring* error) {
    AtomicFile file(target, options);
    // Commit runs only after a successful Write; error is filled either way.
    const bool ok = file.Write(bytes) && file.Commit();
    if (error) {
        *error = file.Error();
    }
    return ok;
}

}  // namespace platform
