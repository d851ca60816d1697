#include "platform/files/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/files/atomic_file.h"
#include "platform/text/codecs.h"

namespace platform {

bool CopyFileNoReplace(const std::string& from, const std::string& to) {
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (source < 0) {
        return false;
    }
    struct stat st;
    if (fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(source);
        errno = EINVAL;
        return false;
    }
    AtomicFileOptions options;
    options.mode = st.st_mode & 07777;
    options.keepMode = false;
    options.noReplace = true;
    options.syncFolder = true;
    AtomicFile copy(FromUtf8(to), options);
    char buffer[65536];
    ssize_t n = 0;
    while (copy.IsOpen() && (n = read(source, buffer, sizeof buffer)) > 0 &&
           copy.Write(std::string_view(buffer, static_cast<size_t>(n)))) {
    }
    const int readError = n < 0 ? errno : 0;
    close(source);
    if (readError != 0) {
        errno = readError;
        return false;
    }
    if (copy.IsOpen() && n == 0 && copy.Commit()) {
        return true;
    }
    // The copy's own failure (EEXIST for a name taken meanwhile), not what
    // a look at the target would leave in errno.
    const int error = copy.ErrorNumber() != 0 ? copy.ErrorNumber() : EIO;
    // A copy whose name may not be on the disk is none.
    if (copy.InPlace()) {
        unlink(to.c_str());
    }
    errno = error;
    return false;
}

}  // namespace platform
