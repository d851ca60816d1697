// Brisko2's reader of 8-bit text files (the update script).
#pragma once

#include <string>

// The largest file ReadTextFile takes; a script is a few kilobytes.
inline constexpr long long MaxTextFileBytes = 4 << 20;

// Appends every line of the file, one byte per character (ISO 8859-1), to
// `text`, each without its CR and LF characters and followed by CR LF. False,
// with `text` unchanged, when the file cannot be opened, is no regular file,
// is a symbolic link or is larger than MaxTextFileBytes.
bool ReadTextFile(const std::wstring& path, std::wstring& text);
