#include "updater/file_ops.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A new file of a private name in `folder`, open for writing; -1 on failure.
int CreatePrivateFile(const std::string& folder, const std::string& stem, std::string* path) {
    std::string pattern = folder + "/." + stem + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd >= 0) {
        *path = buffer.data();
    }
    return fd;
}

bool CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
            if (w <= 0) {
                return false;
            }
            done += w;
        }
    }
}

}  // namespace

bool RenameNoReplace(const std::string& from, const std::string& to) {
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool CopyNoReplace(const std::string& from, const std::string& to) {
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (source < 0) {
        return false;
    }
    struct stat st;
    std::string temp;
    int target = -1;
    bool ok = fstat(source, &st) == 0 && S_ISREG(st.st_mode) &&
              (target = CreatePrivateFile(FolderOf(to), "copy", &temp)) >= 0;
    if (ok) {
        ok = CopyBytes(source, target) && fchmod(target, st.st_mode & 0777) == 0;
        ok = close(target) == 0 && ok;
    }
    close(source);
    // The copy takes the target's name only when it is whole.
    ok = ok && RenameNoReplace(temp, to);
    if (!ok && !temp.empty()) {
        unlink(temp.c_str());
    }
    return ok;
}

bool DeleteFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

std::string MakePrivateFile(const std::string& folder, const std::string& stem) {
    std::string path;
    int fd = CreatePrivateFile(folder, stem, &path);
    if (fd < 0) {
        return "";
    }
    if (close(fd) != 0) {
        unlink(path.c_str());
        return "";
    }
    return path;
}
