/*
 * Runs HTTPS requests for file downloads and page reads on a caller's client or on one local to
 * the call. HttpGetToFile checks the host and the object, escapes the object into a URL path, and
 * asks for status 200 with a known body length. DownloadUrlToFile splits a full address into host
 * and object for it. FetchUrlText reads a bounded body into memory and decodes it one byte per
 * character. It tells a cancel (false, nothing else) apart from a non-200 answer (onFailure, then
 * false).
 */
#include "app/online/http_downloads.h"

#include <algorithm>
#include <string_view>

#include "config/language_table.h"
#include "controls/message_box.h"
#include "platform/net/download_headers.h"
#include "platform/text/codecs.h"

namespace {

// Time-outs and retries of file downloads.
constexpr int kConnectTimeoutMs = 30000;
constexpr int kConnectBackoffMs = 1000;
constexpr int kConnectRetries = 1;
constexpr int kStallTimeoutMs = 30000;

bool IsHostCharacter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           c == L'-' || c == L'.';
}

// Letters, digits, "-" and "." only, neither first nor last a "-" or ".":
// nothing that could change the port, the user or the address.
bool IsPlainHost(std::wstring_view host) {
    // 253 is the longest a DNS name may be. For example, "a.b-c" passes, while "-a.b", "a.b." and
    // "h:8080" fail.
    return !host.empty() && host.size() <= 253 &&
           std::all_of(host.begin(), host.end(), IsHostCharacter) && host.front() != L'-' &&
           host.front() != L'.' && host.back() != L'-' && host.back() != L'.';
}

// The unreserved URL characters plus "/", which must stay literal so the object's folders stay
// folders.
bool IsPathCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// The object as a URL path: every byte beyond the plain ones escaped, so
// that "?" and "#" stay part of the name.
std::string EscapedPath(const std::wstring& object) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string path;
    // Escapes the UTF-8 bytes, so a non-ASCII letter becomes several escapes: "é" is C3 A9 and
    // gives "%C3%A9", while a space gives "%20".
    for (const unsigned char c : platform::ToUtf8(object)) {
        if (IsPathCharacter(c)) {
            path += static_cast<char>(c);
        } else {
            path += '%';
            // High nibble first, then the low one: "?" (0x3F) gives "%3F".
            path += kHex[c >> 4];
            path += kHex[c & 15];
        }
    }
    return path;
}

}  // namespace

bool HttpGetToFile(const std::wstring& host, const std::wstring& object,
                   const std::wstring& localPath, bool secure, platform::HttpClient* client,
                   platform::AtomicFileOptions options) {
    (void)secure;
    // Rejected before any request: a ":" or "@" in the host could change where the connection
    // goes, and an object without a leading "/" would run on into the host name.
    if (!IsPlainHost(host) || object.empty() || object.front() != L'/') {
        return false;
    }
    platform::HttpRequest request;
    request.url = "https://" + platform::ToUtf8(host) + EscapedPath(object);
    request.userAgent = kDownloadUserAgent;
    request.headers = {platform::kDownloadAccept};
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.connectRetries = kConnectRetries;
    request.connectBackoffMs = kConnectBackoffMs;
    request.stallTimeoutMs = kStallTimeoutMs;
    // A body whose end the server never marked may be cut: never a file.
    request.requireKnownLength = true;

    platform::HttpClient ownClient;
    // A caller's client lets another thread cancel the transfer; otherwise a local client lives
    // only for this call.
    platform::HttpClient& http = client ? *client : ownClient;
    return http.GetToFile(request, localPath, options).status == 200;
}

bool DownloadUrlToFile(const std::wstring& url, const std::wstring& localPath,
                       platform::HttpClient* client, platform::AtomicFileOptions options) {
    // Any "https" anywhere in the address sets the flag, not only the one in the scheme.
    const bool secure = url.find(L"https") != std::wstring::npos;
    std::wstring rest = url;
    // Everything up to and including the first "//" is dropped; an address without one is taken to
    // start with the host.
    if (const size_t scheme = rest.find(L"//"); scheme != std::wstring::npos) {
        rest.erase(0, scheme + 2);
    }
    const size_t slash = rest.find(L'/');
    if (slash == std::wstring::npos) {
        return false;
    }
    return HttpGetToFile(rest.substr(0, slash), rest.substr(slash), localPath, secure, client,
                         options);
}

void ShowFetchFailureBox() {
    CModernUIMessageBox box(nullptr);
    box.SetType(0);
    box.SetTexts(GetText(4009).c_str(), L"");
    box.DoModal();
}

bool FetchUrlText(const std::wstring& url, std::wstring& text, int maxLength,
                  platform::HttpClient* client, const std::function<void()>& onFailure) {
    platform::HttpRequest request;
    request.url = platform::ToUtf8(url);
    request.userAgent = kPageUserAgent;
    request.connectRetries = 0;

    platform::HttpClient ownClient;
    platform::HttpClient& http = client ? *client : ownClient;
    std::string body;
    // A negative maxLength becomes 0 instead of wrapping round to a huge size_t.
    const size_t limit = static_cast<size_t>(std::max(maxLength, 0));
    const platform::HttpResult result = http.GetToMemory(request, body, limit);
    // Checked before the status, so a cancel, whether reported in the result or by the client,
    // never runs onFailure.
    if (result.cancelled || http.IsCancelled()) {
        return false;
    }
    // An error page is no answer: only the page itself counts.
    if (result.status != 200) {
        if (onFailure) {
            onFailure();
        }
        return false;
    }
    // One byte per character, so the byte limit is also the character limit.
    text = platform::DecodeLatin1(body);
    return true;
}
