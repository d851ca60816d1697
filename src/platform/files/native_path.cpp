/*
 * Refuses an empty path or one holding a NUL, then converts the wide path to UTF-8.
 */
#include "platform/files/native_path.h"

#include "platform/text/codecs.h"

namespace platform {

std::optional<std::string> NativePath(std::wstring_view path) {
    if (path.empty() || path.find(L'\0') != std::wstring_view::npos) {
        return std::nullopt;
    }
    return ToUtf8(path);
}

}  // namespace platform
