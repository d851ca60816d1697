// A copy of a file that appears whole under its new name or not at all.
#pragma once

#include <string>

namespace platform {

// Copies the regular file `from` (not a link) with its permissions to `to`,
// a name that must be free, and its name to the disk. False with errno,
// and no copy: EEXIST when `to` was taken.
bool CopyFileNoReplace(const std::string& from, const std::string& to);

}  // namespace platform
