// One update of an installation at a time. Whoever commits, undoes or
// recovers an update of the folder, or tidies its leftovers, holds this lock
// from before the journal is written until it is gone, so that no other
// program (a second Brisko2, Plakato at its start) judges or undoes a
// journal whose commit is still live.
//
// The lock is `flock` on a file beside the journal. Its holder removes the
// file when it lets go, so nothing stays in the installation; a taker
// therefore checks, once it has the lock, that the file it locked is still
// the one of that name, and starts over otherwise. The lock goes with its
// holder's process, also when it is killed; the file then stays until the
// next holder lets go.
#pragma once

#include <string>

#include "platform/files/update_journal.h"

namespace platform {

// The lock file's name in the installation folder.
inline constexpr char kUpdateLockName[] = ".Brisko2-lock";

class UpdateLock {
  public:
    enum class State {
        Held,         // ours
        Busy,         // another program holds it
        Unavailable,  // no lock file could be made or opened: Error() says why
    };

    // Takes the lock of `folder` without waiting, for the life of this
    // object. A folder this user may not write to is locked through a lock
    // file already there, read only.
    explicit UpdateLock(const std::string& folder);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

    State state() const { return state_; }
    // The errno of an Unavailable lock.
    int Error() const { return error_; }
    const std::string& Path() const { return path_; }

  private:
    State state_ = State::Unavailable;
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

// Plakato's start: the update a killed run left in `folder` is finished or
// undone under the lock. While another program holds the lock its update
// is live, and the journal is left alone, as it is when no lock can be had:
// Nothing. Without a journal no lock is taken and nothing is touched.
UpdateRecovery RecoverInterruptedUpdateUnlessBusy(const std::string& folder);

}  // namespace platform
