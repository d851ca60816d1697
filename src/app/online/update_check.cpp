#include "app/online/update_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "app/online/http_downloads.h"
#include "app/online/meta_content.h"
#include "config/folders.h"
#include "config/options.h"
#include "platform/files/file_exists.h"
#include "platform/net/site_settings.h"
#include "platform/process/elf_check.h"
#include "platform/process/file_version.h"
#include "platform/text/codecs.h"

namespace {

// The updater is fetched beside the one it replaces and takes its place
// only as a whole program for this computer: a cut or foreign download
// must never become the program that installs updates.
void DownloadUpdater(const std::wstring& url, const std::wstring& target,
                     platform::HttpClient& client) {
    const std::wstring fetched = target + L".download";
    platform::AtomicFileOptions executable;
    executable.mode = 0755;
    executable.keepMode = false;
    if (!DownloadUrlToFile(url, fetched, &client, executable)) {
        return;
    }
    const std::string from = platform::ToUtf8(fetched);
    const int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const bool whole = fd >= 0 && IsCompleteElfFile(fd, NativeElfKind());
    if (fd >= 0) {
        close(fd);
    }
    if (!whole || std::rename(from.c_str(), platform::ToUtf8(target).c_str()) != 0) {
        unlink(from.c_str());
    }
}

}  // namespace

UpdateCheckConfig MakeUpdateCheckConfig() {
    UpdateCheckConfig config;
    config.pageUrl = std::wstring(L"https://") + UpdateServerHost + L"/plakato";
    config.updaterUrl = config.pageUrl + L"/autoupdate/Brisko2";
    config.updaterPath = GetAppFolder() + L"/Brisko2";
    config.programVersion = ProgramVersion;
    config.previousVersion = PreviousVersion;
    return config;
}

int InstalledUpdaterVersion(const std::wstring& path) {
    const platform::FileVersion version = platform::ReadFileVersion(platform::ToUtf8(path));
    const double combined = version.major + version.minor / 100.0;
    return static_cast<int>(combined * 100.0 + 0.5);
}

int UpdateCheckThread(const UpdateCheckConfig& config, platform::HttpClient& client,
                      const std::function<void(UpdateStep)>& hand) {
    // A closing window cancels the client: from then on nothing goes out.
    auto post = [&](UpdateStep step) {
        if (!client.IsCancelled()) {
            hand(std::move(step));
        }
    };
    std::wstring page;
    if (!FetchUrlText(config.pageUrl, page, kUpdatePageLimit, &client, [&] {
            post(UpdateStep{UpdateStep::Kind::FailureBox, {}, {}, {}});
        })) {
        return 1;
    }

    const std::wstring version = GetMetaContent(page, L"version");
    // The links are stored also from a page without version.
    UpdateStep links{UpdateStep::Kind::StoreLinks, {}, {}, {}};
    links.coverLink1 = GetMetaContent(page, L"coverlink1");
    links.coverLink2 = GetMetaContent(page, L"coverlink2");
    links.donateLink = GetMetaContent(page, L"donatelink");
    const std::wstring brisko = GetMetaContent(page, L"brisko");
    post(std::move(links));
    if (version.empty()) {
        return 1;
    }

    const int pageVersion = ParseProgramVersion(version);
    const int neededUpdater = ParseProgramVersion(brisko);
    const int installedUpdater = InstalledUpdaterVersion(config.updaterPath);
    if (!FileExists(config.updaterPath) || neededUpdater > installedUpdater) {
        // A failed download keeps the updater there was; in a folder the user
        // may not write (a system-wide installation) it fails unnoticed and
        // the installed updater runs.
        DownloadUpdater(config.updaterUrl, config.updaterPath, client);
    }
    if (pageVersion > config.programVersion) {
        post(UpdateStep{UpdateStep::Kind::OfferUpdate, {}, {}, {}});
    } else if (config.programVersion > config.previousVersion) {
        post(UpdateStep{UpdateStep::Kind::FirstRunAbout, {}, {}, {}});
    }
    return 1;
}
