#include "updater/replace.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "updater/download.h"
#include "updater/file_ops.h"
#include "updater/folders.h"

namespace {

// The mode the new file takes: the old file's, else what a new file gets.
mode_t ModeFor(const std::string& target) {
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return st.st_mode & 0777;
    }
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool Replace(const std::wstring& source, const std::string& target, const UpdaterRun& run) {
    const std::wstring shownTarget = platform::FromUtf8(target);
    const std::wstring object = run.profile.basePath + source;
    const std::string folder = platform::ToUtf8(GetFolderOfPath(shownTarget));
    if (!folder.empty()) {
        // One level only; an existing folder makes this fail, which is fine.
        mkdir(folder.c_str(), 0755);
    }

    for (;;) {
        // The download lands beside the target under a private name and takes
        // the target's place only when it is whole.
        std::string temp = MakePrivateFile(folder.empty() ? "." : folder, "download");
        int status = 999;
        if (temp.empty()) {
            LastDownloadError =
                platform::Format(L"Unable to create a file in %s: %s", platform::FromUtf8(folder),
                                 GetSystemErrorText(errno));
        } else {
            status = DownloadFile(run.host, object, platform::FromUtf8(temp));
        }

        std::wstring problem;
        if (status == 200) {
            if (chmod(temp.c_str(), ModeFor(target)) == 0 &&
                rename(temp.c_str(), target.c_str()) == 0) {
                return true;
            }
            problem = platform::Format(L"Unable to replace %s: %s", shownTarget,
                                       GetSystemErrorText(errno));
        } else if (status == 999) {
            problem = LastDownloadError;
        } else {
            problem = platform::Format(L"%s%s\n\rHTTP error: %d", run.host, object, status);
        }
        if (!temp.empty()) {
            unlink(temp.c_str());
        }

        switch (run.box->Show(problem, BoxButtons::AbortRetryIgnore, BoxIcon::Information)) {
            case BoxAnswer::Abort:
                return false;
            case BoxAnswer::Retry:
                continue;
            default:
                return true;
        }
    }
}
