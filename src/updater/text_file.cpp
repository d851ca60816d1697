/*
 * Reads the script file as raw bytes and refuses links, non-regular files and oversized files. It
 * then widens each byte to one character and ends every line with CR LF before appending the
 * result to the caller's text.
 */
#include "updater/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/codecs.h"

bool ReadTextFile(const std::wstring& path, std::wstring& text) {
    // The script lies in a shared temp folder: never follow a link put at
    // its name.
    int fd = open(platform::ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    std::string bytes;
    // fstat rejects an oversized file before any reading; the loop checks the running total again
    // in case more bytes arrive than fstat reported.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxTextFileBytes;
    while (ok) {
        char buffer[8192];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + static_cast<size_t>(n) > static_cast<size_t>(MaxTextFileBytes)) {
            ok = false;
        } else {
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    if (!ok) {
        return false;
    }

    std::wstring lines;
    size_t start = 0;
    // An empty file yields no lines, and a final LF adds no empty line, because the loop stops
    // once start reaches the end. Example: "a\r\nb" gives "a\r\nb\r\n".
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        std::string_view line(bytes.data() + start,
                              (end == std::string::npos ? bytes.size() : end) - start);
        for (char c : line) {
            if (c != '\r') {
                lines += static_cast<wchar_t>(static_cast<unsigned char>(c));
            }
        }
        lines += L"\r\n";
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // Appending only here leaves `text` unchanged on every failure path.
    text += lines;
    return true;
}
