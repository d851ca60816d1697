#include "updater/brisko_app.h"

#include <chrono>
#include <thread>

#include "platform/net/site_settings.h"
#include "updater/folders.h"
#include "updater/modes.h"
#include "updater/relaunch.h"
#include "updater/update_script.h"

bool CBriskoApp::InitInstance() {
    UpdaterRun run;
    run.appFolder = GetAppFolder();
    run.profile = ChooseProductProfile(run.appFolder);
    run.host = UpdateServerHost;
    run.box = &box_;
    UpdaterCommand command = ParseCommandLine(commandLine_, IsSystem64Bit());
    run.mode = command.mode;
    run.callerVersion = command.callerVersion;

    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs_));

    switch (run.mode) {
        case UpdaterMode::Update:
        case UpdaterMode::MediaInfo32:
        case UpdaterMode::MediaInfo64:
            RunUpdateScript(run);
            break;
        case UpdaterMode::Hotfix:
            RunHotfix(run);
            break;
        case UpdaterMode::Restore:
            RunRestore(run);
            break;
        case UpdaterMode::Restart:
            break;
    }

    if (command.relaunch) {
        RelaunchProduct(run);
    }
    return false;
}
