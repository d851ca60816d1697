#include "updater/file_ops.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/atomic_file.h"
#include "platform/text/codecs.h"

bool RenameNoReplace(const std::string& from, const std::string& to) {
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool CopyNoReplace(const std::string& from, const std::string& to) {
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (source < 0) {
        return false;
    }
    struct stat st;
    bool ok = fstat(source, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        platform::AtomicFileOptions options;
        options.mode = st.st_mode & 0777;
        options.keepMode = false;
        options.noReplace = true;
        platform::AtomicFile copy(platform::FromUtf8(to), options);
        char buffer[65536];
        ssize_t n = 0;
        while (copy.IsOpen() && (n = read(source, buffer, sizeof buffer)) > 0 &&
               copy.Write(std::string_view(buffer, static_cast<size_t>(n)))) {
        }
        // The copy takes the target's name only when it is whole.
        ok = n == 0 && copy.Commit();
    }
    close(source);
    return ok;
}

bool DeleteFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}
