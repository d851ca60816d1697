/*
 * Checks absence and renames in one atomic renameat2 call.
 */
#include "updater/file_ops.h"

#include <fcntl.h>
#include <stdio.h>

bool RenameNoReplace(const std::string& from, const std::string& to) {
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}
