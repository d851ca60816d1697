#include "updater/download.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>

#include "platform/net/download_headers.h"
#include "platform/net/http_client.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"

std::wstring LastDownloadError;

namespace {

bool IsPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// Ten minutes carry 600 MB at 1 MB/s; two are plenty for the script.
constexpr int kFileDeadlineMs = 10 * 60 * 1000;
constexpr int kScriptDeadlineMs = 2 * 60 * 1000;

platform::HttpRequest UpdaterRequest(const std::wstring& host, const std::wstring& object,
                                     int deadlineMs) {
    platform::HttpRequest request;
    request.url = DownloadUrl(host, object);
    request.userAgent = "IE8/1.0";
    request.headers = {platform::kDownloadAccept};
    request.connectTimeoutMs = 30000;
    request.connectRetries = 1;
    request.connectBackoffMs = 1000;
    request.totalTimeoutMs = deadlineMs;
    // What Brisko2 fetches is installed or run: a body that may be cut is
    // never taken.
    request.requireKnownLength = true;
    return request;
}

// What a download into `folder` may take: the file system's free space but
// a margin, and never more than a bound no file of ours comes near.
std::uint64_t DownloadRoom(const std::string& folder) {
    constexpr std::uint64_t kMargin = std::uint64_t{64} << 20;
    constexpr std::uint64_t kMostBytes = std::uint64_t{1} << 30;
    struct statvfs fs;
    if (statvfs(folder.c_str(), &fs) != 0) {
        return kMostBytes;
    }
    std::uint64_t free = std::uint64_t{fs.f_bavail} * fs.f_frsize;
#ifdef PLAKATO_TEST_HOOKS
    // Tests give the room itself, margin already taken off.
    if (const char* room = std::getenv("PLAKATO_TEST_DOWNLOAD_ROOM")) {
        free = std::strtoull(room, nullptr, 10) + kMargin;
    }
#endif
    return free <= kMargin ? 0 : std::min(free - kMargin, kMostBytes);
}

int Status(const platform::HttpResult& result) {
    if (result.status == platform::kHttpTransportFailure) {
        LastDownloadError = result.error.substr(0, 1024);
    }
    return result.status;
}

}  // namespace

std::string DownloadUrl(const std::wstring& host, const std::wstring& object) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "https://" + platform::ToUtf8(host);
    for (unsigned char c : platform::ToUtf8(object)) {
        if (IsPlain(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

int DownloadDeadlineMs(bool script) {
#ifdef PLAKATO_TEST_HOOKS
    if (const char* value = std::getenv("PLAKATO_TEST_DOWNLOAD_DEADLINE_MS")) {
        const int ms = std::atoi(value);
        if (ms > 0) {
            return ms;
        }
    }
#endif
    return script ? kScriptDeadlineMs : kFileDeadlineMs;
}

// One client for the whole run: every download goes over the same
// connection to the update server while the server keeps it open.
platform::HttpClient& Client() {
    static platform::HttpClient client;
    return client;
}

int DownloadFile(const std::wstring& host, const std::wstring& object,
                 const std::wstring& localPath, std::uint64_t maxBytes, int deadlineMs) {
    platform::HttpRequest request = UpdaterRequest(host, object, deadlineMs);
    request.maxBodyBytes = maxBytes;
    return Status(Client().GetToFile(request, localPath));
}

int DownloadToDescriptor(const std::wstring& host, const std::wstring& object, int fd,
                         const std::string& folder, bool* overRoom) {
    const std::uint64_t room = DownloadRoom(folder);
    if (overRoom) {
        *overRoom = room == 0;
    }
    if (room == 0) {
        LastDownloadError =
            platform::Format(L"Not enough free space in %s", platform::FromUtf8(folder));
        return platform::kHttpTransportFailure;
    }
    platform::HttpRequest request = UpdaterRequest(host, object, DownloadDeadlineMs(false));
    request.maxBodyBytes = room;
    const platform::HttpResult result = Client().GetToDescriptor(request, fd);
    if (overRoom) {
        *overRoom = result.tooLong;
    }
    return Status(result);
}
