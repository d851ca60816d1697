// The modes that work on the product's executable itself. Each keeps a
// runnable executable in place at every moment, so a kill at any point
// leaves a product that starts.
#pragma once

#include "updater/updater_run.h"

// Downloads a fresh executable and, only when it is a complete program for
// this computer, keeps the executable as the backup and puts the fresh one
// in its place. A download or a change that fails, or a run stopped before
// the fresh executable is in place, leaves the executable and the old backup
// as they were (after a kill, once the next start has undone the commit).
void RunHotfix(const UpdaterRun& run);

// Swaps the executable with its backup, when there is one, in one step. A
// backup that is not a regular file is refused, and a swap that fails
// leaves both as they were; each with a box.
void RunRestore(const UpdaterRun& run);

// Finishes or undoes a swap that a killed run left half done (its parked
// name still there), so that it never blocks a later swap.
void ResolveInterruptedRestore(const UpdaterRun& run);
