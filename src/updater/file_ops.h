// File operations that never replace an existing target: one that names a
// target that is there already changes nothing.
#pragma once

#include <string>

// Renames `from` to `to`; fails when `to` exists.
bool RenameNoReplace(const std::string& from, const std::string& to);
