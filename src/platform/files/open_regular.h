// Opening a file for reading that may name anything: a FIFO, a device or a
// folder in its place is refused at once instead of blocking the caller.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The regular file at `nativePath`, open for binary reading; nullptr for
// anything else or when it cannot be opened.
std::FILE* OpenRegularFile(const std::string& nativePath);

}  // namespace platform
