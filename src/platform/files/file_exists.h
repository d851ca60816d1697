#pragma once

#include <string_view>

// True when the path names something the system can report on: a file, a
// folder or anything else. Every failure (no such path, a path too long for
// the system, a NUL in it) answers false.
bool FileExists(std::wstring_view path);
