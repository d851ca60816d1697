// Every file the programs write goes through here: the bytes go to a
// temporary file beside the target, and only a complete, flushed file is
// renamed over it. A full disk, a broken download or a killed process never
// leaves a half-written target behind.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

struct AtomicFileOptions {
    // Permissions of a new file, before the umask.
    mode_t mode = 0666;
    // A target that exists already passes its permissions on to the new file.
    bool keepMode = true;
    // Commit fails instead of replacing a target that exists.
    bool noReplace = false;
    // A target that is a symbolic link is not replaced: the file it leads to
    // is, in that file's folder, and the link stays.
    bool followLink = false;
    // The folder's entry must reach the disk too: a failing sync of the
    // folder fails the commit, with the new file in place (InPlace).
    bool syncFolder = false;
};

class AtomicFile {
  public:
    // Creates the temporary file; IsOpen tells whether that worked.
    explicit AtomicFile(std::wstring_view target, AtomicFileOptions options = {});
    // Without a successful Commit the temporary file is removed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // True once the new file has taken the target's name.
    bool InPlace() const { return committed_; }
    // False when this or an earlier write failed; Commit then fails too.
    bool Write(std::string_view bytes);
    // Flushes and closes the temporary file and renames it over the target.
    // False when any step failed, or anything before it; the target is then
    // as it was.
    bool Commit();
    // What went wrong, for a message to the user; empty while all is well.
    const std::wstring& Error() const { return error_; }
    // The system's error number of the first failure; 0 while all is well.
    int ErrorNumber() const { return errorNumber_; }

  private:
    // Test builds: the failing calls the test counts are those of the
    // files that must reach the disk whole, the journal and the copies.
    bool CountedCallFails(const char* call) const;
    void Fail(const char* step);
    void Discard();

    std::wstring target_;
    AtomicFileOptions options_;
    std::string folder_;
    std::string name_;
    std::string tempName_;
    int folderFd_ = -1;
    int fd_ = -1;
    bool failed_ = false;
    bool committed_ = false;
    int errorNumber_ = 0;
    std::wstring error_;
};

// True for the name of a temporary file that AtomicFile makes for a target
// named `targetName` (any target when it is empty): "." + name + "." +
// sixteen hex digits + ".tmp".
bool IsAtomicTemporaryName(std::string_view entry, std::string_view targetName = {});

// Removes the temporary files that writes of `target` left beside it when
// the process was killed. Call it only where no other write of the same
// target can be running.
void RemoveAtomicLeftovers(std::wstring_view target);

#ifdef PLAKATO_TEST_HOOKS
// Test builds: every later write of an AtomicFile fails with `error` (0:
// none), as on a full or read-only file system the test cannot mount.
void FailAtomicWritesForTest(int error);
#endif

// The whole of `bytes` as the new content of `target`, through AtomicFile.
bool WriteFileAtomically(std::wstring_view target, std::string_view bytes,
                         AtomicFileOptions options = {}, std::wstring* error = nullptr);

}  // namespace platform
