// Brisko2 from start to end: product, mode, the two-second wait, the mode's
// work and the product's relaunch.
#pragma once

#include <string>

#include "updater/message_box.h"

class CBriskoApp {
  public:
    // `commandLine`: the arguments after the program name. `waitMs`: the
    // pause before anything is downloaded or changed, so that the calling
    // program can close meanwhile.
    CBriskoApp(std::wstring commandLine, UpdaterMessageBox& box, int waitMs = 2000)
        : commandLine_(std::move(commandLine)), box_(box), waitMs_(waitMs) {}

    // Does the whole work; always false, as the updater has no loop to run.
    bool InitInstance();

  private:
    std::wstring commandLine_;
    UpdaterMessageBox& box_;
    int waitMs_;
};
