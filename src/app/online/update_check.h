// The start-up update check: reads the product's page on the update server,
// keeps the updater as new as the page asks, and tells the main window what
// to show. The worker does network and files only; each step for the user
// comes back to the UI thread as an UpdateStep.
#pragma once

#include <functional>
#include <string>

#include "platform/net/http_client.h"

struct UpdateCheckConfig {
    std::wstring pageUrl;      // "https://" UpdateServerHost "/plakato"
    std::wstring updaterUrl;   // the page's address + "/autoupdate/Brisko2"
    std::wstring updaterPath;  // the program folder + "/Brisko2"
    int programVersion = 0;
    int previousVersion = 0;
};

// The addresses and the updater path of this program, with ProgramVersion
// and PreviousVersion. Made on the UI thread before the worker starts.
UpdateCheckConfig MakeUpdateCheckConfig();

struct UpdateStep {
    enum class Kind {
        FailureBox,     // the page could not be read
        StoreLinks,     // the page's links for the About dialog
        OfferUpdate,    // a newer version: ask, and hand over on Yes
        FirstRunAbout,  // the first run of this version: the About dialog
    };
    Kind kind = Kind::FailureBox;
    std::wstring coverLink1;
    std::wstring coverLink2;
    std::wstring donateLink;
};

// The page is read up to this many characters; the tags must lie within.
inline constexpr int kUpdatePageLimit = 1024;

// The updater's file version as the page writes it: 2.2.0.0 gives 202; a
// file without our version note gives 0.
int InstalledUpdaterVersion(const std::wstring& path);

// The worker routine. Hands each step to `post` (from this thread) and ends
// with 1 on every path; once `client` is cancelled it posts nothing more.
int UpdateCheckThread(const UpdateCheckConfig& config, platform::HttpClient& client,
                      const std::function<void(UpdateStep)>& post);
