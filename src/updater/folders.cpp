#include "updater/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/text/codecs.h"

namespace {

std::wstring TempFolderCache;
std::wstring AppFolderCache;
std::wstring FolderOfPathResult;

}  // namespace

std::wstring TempFolderFromEnvironment() {
    const char* value = std::getenv("TMPDIR");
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

std::wstring GetAppFolder() {
    if (AppFolderCache.empty()) {
        std::vector<char> buffer(4096);
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        std::string path = n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : "";
        size_t slash = path.rfind('/');
        AppFolderCache =
            platform::FromUtf8(slash == std::string::npos ? path : path.substr(0, slash));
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
    return platform::FromUtf8(line.substr(0, line.find('\r')));
}

bool FileExists(const std::wstring& path) {
    struct stat st;
    return stat(platform::ToUtf8(path).c_str(), &st) == 0;
}
