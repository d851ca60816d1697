/*
 * Finds the program's folder from the executable's path, caches it under AppPathMutex and tests it
 * for the install marker file. The documents folder is worked out once, inside a function-local
 * static: the XDG documents folder, or the home folder when none is configured. Its "Plakato"
 * subfolder is created on that first call. Test builds can replace the cached program folder;
 * setting an empty text makes the next GetAppFolder work it out again.
 */
#include "config/folders.h"

#include <glib.h>
#include <sys/stat.h>

#include "platform/files/executable_path.h"
#include "platform/files/file_exists.h"
#include "platform/files/native_path.h"
#include "platform/text/codecs.h"

std::mutex AppPathMutex;

const wchar_t* const kInstallMarkerName = L"Plakato.installed";

namespace {

std::wstring appFolder;

// "/opt/plakato/plakato" gives "/opt/plakato", "/plakato" gives "/", and a path without any slash
// comes back unchanged.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) {
        return path;
    }
    return slash == 0 ? std::wstring(L"/") : path.substr(0, slash);
}

}  // namespace

const std::wstring& GetAppFolder() {
    std::lock_guard<std::mutex> lock(AppPathMutex);
    // An empty cache means the folder has not been worked out yet, so an empty executable path is
    // looked up again on every call.
    if (appFolder.empty()) {
        appFolder = FolderOf(platform::GetExecutablePath());
    }
    return appFolder;
}

#ifdef PLAKATO_TEST_HOOKS
void SetAppFolderForTest(const std::wstring& folder) {
    std::lock_guard<std::mutex> lock(AppPathMutex);
    appFolder = folder;
}
#endif

bool IsInstalled() {
    return FileExists(GetAppFolder() + L"/" + kInstallMarkerName);
}

const std::wstring& GetDocumentsFolder() {
    // The lambda runs only once, and C++ guarantees that even when the first calls come from
    // several threads at once.
    static const std::wstring documents = [] {
        // Without a configured documents folder the home folder serves.
        const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
        std::wstring folder = platform::FromUtf8(dir ? dir : g_get_home_dir());
        // Trailing slashes are stripped, but a lone "/" is kept.
        while (folder.size() > 1 && folder.back() == L'/') {
            folder.pop_back();
        }
        const std::wstring sub = folder + L"/Plakato";
        const auto native = platform::NativePath(sub);
        // mkdir is attempted only when the subfolder does not exist yet and the path has a native
        // form; its result is ignored.
        if (!FileExists(sub) && native) {
            // A failure shows later, when a file in it cannot be written.
            (void)mkdir(native->c_str(), 0777);
        }
        return folder;
    }();
    return documents;
}
