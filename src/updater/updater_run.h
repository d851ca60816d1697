// What one run of Brisko2 works with.
#pragma once

#include <string>

#include "updater/command_line.h"
#include "updater/message_box.h"
#include "updater/product_profile.h"

struct UpdaterRun {
    ProductProfile profile;
    std::wstring appFolder;  // the updater's folder
    std::wstring host;       // the update server
    UpdaterMode mode = UpdaterMode::Restart;
    int callerVersion = 0;
    UpdaterMessageBox* box = nullptr;
};
