// The file operations of script lines. None of them replaces an existing
// target: a script that names a target that is there already changes
// nothing.
#pragma once

#include <string>

// Renames `from` to `to`; fails when `to` exists.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Copies the file `from` to `to` with its mode; fails when `to` exists. `to`
// appears whole or not at all.
bool CopyNoReplace(const std::string& from, const std::string& to);

// Deletes the file (not a folder).
bool DeleteFile(const std::string& path);
