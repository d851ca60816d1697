// Starting the product again once the updater is done.
#pragma once

#include "updater/updater_run.h"

// Starts the product's executable from the updater's folder, without a
// shell and without waiting. Under pkexec it runs as the user who asked, on
// that user's display. Failures are not reported.
void RelaunchProduct(const UpdaterRun& run);
