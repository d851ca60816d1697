#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/files/native_path.h"

namespace platform {

bool ReadFileBytes(std::wstring_view path, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    const auto native = NativePath(path);
    if (!native) {
        return false;
    }
    // Non-blocking, so that a FIFO in place of the file cannot hang the
    // caller; the flag is harmless for regular files.
    const int fd = open(native->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Sized once for what the file holds now (it may still change), rather
    // than grown by doubling: a file of megabytes then costs one copy.
    if (ok && info.st_size > 0 && static_cast<uint64_t>(info.st_size) <= maxBytes) {
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[65536];
    while (ok) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

}  // namespace platform
