#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Reads a whole file into `bytes`. False, with `bytes` empty, when the path
// cannot be opened or read, is not a regular file, or holds more than
// `maxBytes`.
bool ReadFileBytes(std::wstring_view path, std::string& bytes, size_t maxBytes = 64u << 20);

}  // namespace platform
