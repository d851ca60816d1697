/*
 * Reads the /proc/self/exe link into a buffer that doubles until the answer fits, then converts it
 * from UTF-8.
 */
#include "platform/files/executable_path.h"

#include <unistd.h>

#include <vector>

#include "platform/text/codecs.h"

namespace platform {

std::wstring GetExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::wstring();
        }
        // readlink adds no NUL and silently truncates, so only a length below the buffer size is
        // whole; 256 of 256 retries at 512.
        if (static_cast<size_t>(length) < buffer.size()) {
            return FromUtf8(std::string_view(buffer.data(), static_cast<size_t>(length)));
        }
        if (buffer.size() >= (1u << 20)) {
            return std::wstring();
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
