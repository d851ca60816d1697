/*
 * Starts the product's executable from the installation folder, with that folder as its working
 * directory and no arguments, as the elevating user when there is one.
 */
#include "updater/relaunch.h"

#include <optional>

#include "platform/process/start.h"
#include "platform/text/codecs.h"

void RelaunchProduct(const UpdaterRun& run) {
    const std::string folder = platform::ToUtf8(run.appFolder);
    std::optional<platform::UserIdentity> user = platform::ElevatingUser();
    platform::StartProgram(folder + "/" + platform::ToUtf8(run.profile.executable), {}, folder,
                           user ? &*user : nullptr);
}
