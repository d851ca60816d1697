#include "updater/brisko_app.h"

#include <chrono>
#include <thread>

#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"
#include "updater/folders.h"
#include "updater/leftovers.h"
#include "updater/modes.h"
#include "updater/relaunch.h"
#include "updater/update_script.h"

bool CBriskoApp::InitInstance() {
    UpdaterRun run;
    run.appFolder = GetAppFolder();
    run.host = UpdateServerHost;
    run.box = &box_;
    UpdaterCommand command = ParseCommandLine(commandLine_, IsSystem64Bit());
    run.mode = command.mode;
    run.callerVersion = command.callerVersion;

    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs_));

    // What a killed run left: a half-done swap, which may have left either
    // product without its executable for the moment, and temporary files.
    for (ProductProfile profile : {PlakatoProfile(), TalvikProfile()}) {
        run.profile = profile;
        ResolveInterruptedRestore(run);
    }
    RemoveLeftovers(platform::ToUtf8(run.appFolder));
    run.profile = ChooseProductProfile(run.appFolder);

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
