#include "updater/download.h"

#include "platform/net/download_headers.h"
#include "platform/net/http_client.h"
#include "platform/text/codecs.h"

std::wstring LastDownloadError;

namespace {

bool IsPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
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

int DownloadFile(const std::wstring& host, const std::wstring& object,
                 const std::wstring& localPath) {
    platform::HttpRequest request;
    request.url = DownloadUrl(host, object);
    request.userAgent = "IE8/1.0";
    request.headers = {platform::kDownloadAccept};
    request.connectTimeoutMs = 30000;
    request.connectRetries = 1;
    request.connectBackoffMs = 1000;

    platform::HttpClient client;
    platform::HttpResult result = client.GetToFile(request, localPath);
    if (result.status == platform::kHttpTransportFailure) {
        LastDownloadError = result.error.substr(0, 1024);
    }
    return result.status;
}
