// Replacing one local file by a fresh download from the product's base path.
#pragma once

#include <string>

#include "updater/updater_run.h"

// Downloads base path + `source` and puts it in the place of `target` (a
// confined local path), keeping the target's mode; the target is never
// without a whole file. Failures ask Abort, Retry or Ignore. False after
// Abort.
bool Replace(const std::wstring& source, const std::string& target, const UpdaterRun& run);
