/*
 * Finds the temp and executable folders and caches both for the run. Also gives the folder part of
 * a path and the text for an errno value.
 */
#include "updater/folders.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/files/executable_path.h"
#include "platform/text/codecs.h"

namespace {

std::wstring TempFolderCache;
std::wstring AppFolderCache;
std::wstring FolderOfPathResult;

}  // namespace

std::wstring TempFolderFromEnvironment() {
    const char* value = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is ignored. "/tmp///" becomes "/tmp", while "/" stays "/".
    std::string folder = value && value[0] == '/' ? value : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return platform::FromUtf8(folder);
}

std::wstring GetTempFolder() {
    if (TempFolderCache.empty()) {
        TempFolderCache = TempFolderFromEnvironment();
        // An existing folder makes this fail, which is fine.
        mkdir(platform::ToUtf8(TempFolderCache).c_str(), 0700);
    }
    return TempFolderCache;
}

std::string MakePrivateTempFolder() {
    std::string pattern = platform::ToUtf8(TempFolderFromEnvironment()) + "/brisko2.XXXXXX";
    // mkdtemp replaces the six X's in place and creates the folder with mode 0700. On failure an
    // empty string is returned.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::wstring GetAppFolder() {
    if (AppFolderCache.empty()) {
        std::wstring path = platform::GetExecutablePath();
        // Without a slash, rfind gives npos and min keeps the whole path. "/usr/bin/brisko2" gives
        // "/usr/bin".
        AppFolderCache = path.substr(0, std::min(path.rfind(L'/'), path.size()));
    }
    return AppFolderCache;
}

const std::wstring& GetFolderOfPath(std::wstring_view path) {
    FolderOfPathResult.clear();
    size_t slash = path.rfind(L'/');
    if (slash != std::wstring_view::npos) {
        FolderOfPathResult = path.substr(0, slash);
    }
    return FolderOfPathResult;
}

std::wstring GetSystemErrorText(int code) {
    const char* text = strerrordesc_np(code);
    if (!text) {
        return L"UNKNOWN ERROR";
    }
    std::string_view line = text;
    // The text is cut at its first carriage return, if any.
    return platform::FromUtf8(line.substr(0, line.find('\r')));
}
