/*
 * Opens without blocking, checks through fstat that the descriptor is a regular file, clears
 * O_NONBLOCK so reads wait normally, then wraps it in a stream.
 */
#include "platform/files/open_regular.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::FILE* OpenRegularFile(const std::string& nativePath) {
    // Without O_NONBLOCK opening a FIFO waits for a writer, for ever.
    const int fd = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    // When fdopen fails the descriptor is still open and is closed here; otherwise closing the
    // stream closes it.
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
    }
    return file;
}

}  // namespace platform
