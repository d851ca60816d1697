/*
 * Runs the updater once: InitInstance builds an UpdaterRun from the program folder, the update
 * host and the parsed command line, waits, then takes the folder's update lock. With the lock
 * held, RunLocked first repairs what an interrupted run left and only then carries out the mode;
 * when another run holds it, nothing changes and no product starts. The lock is released before
 * any relaunch.
 */
#include "updater/brisko_app.h"

#include <chrono>
#include <thread>

#include "platform/files/update_journal.h"
#include "platform/files/update_lock.h"
#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "updater/folders.h"
#include "updater/leftovers.h"
#include "updater/modes.h"
#include "updater/relaunch.h"
#include "updater/update_script.h"

namespace {

void TellRecovery(const UpdaterRun& run, platform::UpdateRecovery recovery) {
    // Nothing to recover shows no message; each other outcome gets one box.
    switch (recovery) {
        case platform::UpdateRecovery::Nothing:
            return;
        case platform::UpdateRecovery::Finished:
            run.box->Show(L"An update that was interrupted has been completed.", BoxButtons::Ok,
                          BoxIcon::Information);
            return;
        case platform::UpdateRecovery::Undone:
            run.box->Show(
                L"An update that was interrupted has been undone: the previous "
                L"version is in place.",
                BoxButtons::Ok, BoxIcon::Information);
            return;
        case platform::UpdateRecovery::Failed:
            run.box->Show(platform::Format(L"An update that was interrupted could not be "
                                           L"completed or undone. Its files stay in %s.",
                                           run.appFolder),
                          BoxButtons::Ok, BoxIcon::Exclamation);
            return;
    }
}

// The run's work on the folder, under its lock: what a killed run left,
// then the mode.
void RunLocked(UpdaterRun& run) {
    // What a killed run left: an update half committed, a half-done swap,
    // which may have left either product without its executable for the
    // moment, and temporary files.
    TellRecovery(run, platform::RecoverInterruptedUpdate(platform::ToUtf8(run.appFolder)));
    // ResolveInterruptedRestore works on run.profile, so each product is set in turn; the profile
    // is chosen afresh afterwards, so the mode never runs with whichever profile the loop left.
    for (ProductProfile profile : {PlakatoProfile(), TalvikProfile()}) {
        run.profile = profile;
        ResolveInterruptedRestore(run);
    }
    RemoveLeftovers(platform::ToUtf8(run.appFolder));
    run.profile = ChooseProductProfile(run.appFolder);

    switch (run.mode) {
        case UpdaterMode::Update:
        // Both MediaInfo modes go through the update script like a full update.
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
        // Nothing to do under the lock; the relaunch after it follows command.relaunch.
        case UpdaterMode::Restart:
            break;
    }
}

}  // namespace

bool CBriskoApp::InitInstance() {
    UpdaterRun run;
    run.appFolder = GetAppFolder();
    run.host = UpdateServerHost;
    run.box = &box_;
    UpdaterCommand command = ParseCommandLine(commandLine_, IsSystem64Bit());
    run.mode = command.mode;
    run.callerVersion = command.callerVersion;

    // The wait comes before the lock is taken, so it holds no other run off.
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs_));

    {
        const platform::UpdateLock lock(platform::ToUtf8(run.appFolder));
        switch (lock.state()) {
            case platform::UpdateLock::State::Held:
                RunLocked(run);
                break;
            case platform::UpdateLock::State::Busy:
                // The run under way starts the product when it ends.
                run.box->Show(L"Another update is running. Try again when it has finished.",
                              BoxButtons::Ok, BoxIcon::Information);
                // Returns before the relaunch check, so this run starts no product.
                return false;
            case platform::UpdateLock::State::Unavailable:
                run.box->Show(platform::Format(L"Unable to lock %s: %s. Nothing was changed.",
                                               platform::FromUtf8(lock.Path()),
                                               GetSystemErrorText(lock.Error())),
                              BoxButtons::Ok, BoxIcon::Exclamation);
                // The folder is left untouched, but a profile is still chosen so that a requested
                // relaunch can start the right product.
                run.profile = ChooseProductProfile(run.appFolder);
                break;
        }
    }

    if (command.relaunch) {
        RelaunchProduct(run);
    }
    // Every path returns false.
    return false;
}
