// The modes that work on the product's executable itself.
#pragma once

#include "updater/updater_run.h"

// Keeps the executable as the backup and downloads a fresh one. The old
// executable stays in place until the new one is whole; on failure the old
// backup is gone and the executable is as it was.
void RunHotfix(const UpdaterRun& run);

// Swaps the executable with its backup, when there is one. A step that fails
// undoes the earlier ones.
void RunRestore(const UpdaterRun& run);
