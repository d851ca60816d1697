// File names cross to the system as UTF-8 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The path as the system takes it; nullopt for an empty path or one holding a
// NUL, which would silently name another file.
std::optional<std::string> NativePath(std::wstring_view path);

}  // namespace platform
