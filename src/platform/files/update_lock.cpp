#include "platform/files/update_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Never through a link, never waiting on a FIFO or a device.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
// A round is lost only to a holder that let go between our open and our
// lock; a few rounds more than any number of programs that start together.
constexpr int kRounds = 100;

// The lock file, made when missing. Where this user may not write, as in a
// system-wide installation, an existing one serves read only: flock needs
// no write access.
int OpenLockFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = open(path.c_str(), O_RDONLY | kOpenFlags);
    }
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

UpdateLock::UpdateLock(const std::string& folder) : path_(folder + "/" + kUpdateLockName) {
    for (int round = 0; round < kRounds; ++round) {
        const int fd = OpenLockFile(path_);
        if (fd < 0) {
            error_ = errno;
            return;
        }
        struct stat opened;
        const bool known = fstat(fd, &opened) == 0;
        if (!known || !S_ISREG(opened.st_mode)) {
            // A FIFO or a socket under the name is no lock file.
            error_ = known ? ENOLCK : errno;
            close(fd);
            return;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            if (error == EWOULDBLOCK) {
                state_ = State::Busy;
            } else {
                error_ = error;
            }
            return;
        }
        // The holder before us may have removed the file after our open:
        // then our lock is on a file nobody else will find.
        struct stat named;
        if (lstat(path_.c_str(), &named) == 0 && SameFile(opened, named)) {
            fd_ = fd;
            state_ = State::Held;
            return;
        }
        close(fd);
    }
    state_ = State::Busy;
}

UpdateLock::~UpdateLock() {
    if (state_ != State::Held) {
        return;
    }
    // Removed while still held, so that a taker who opened it meanwhile
    // finds it gone once it has the lock. A read-only holder cannot remove
    // it; it stays for the next one.
    unlink(path_.c_str());
    close(fd_);
}

UpdateRecovery RecoverInterruptedUpdateUnlessBusy(const std::string& folder) {
    // The usual start: no journal, nothing to lock and nothing touched.
    struct stat info;
    const std::string journal = folder + "/" + kUpdateJournalName;
    if (lstat(journal.c_str(), &info) != 0 && errno == ENOENT) {
        return UpdateRecovery::Nothing;
    }
    const UpdateLock lock(folder);
    if (lock.state() != UpdateLock::State::Held) {
        return UpdateRecovery::Nothing;
    }
    return RecoverInterruptedUpdate(folder);
}

}  // namespace platform
