/*
 * Implements HttpClient's three GET forms on one HttpTransfer, which turns the request address
 * into an https one, sets up the client's reused easy handle and drives it on the client's multi
 * handle until it ends or Cancel() wakes it. Each Get method passes a sink lambda that gets every
 * body piece with the current status and decides where the bytes go. When the sink returns false
 * the transfer stops, and the method turns that stop into tooLong, truncated or a write failure. A
 * failed connect is retried after a pause that Cancel() can cut short. The mutex guards running_
 * so another thread can wake the poll, and nothing here clears cancelled_.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"

namespace platform {

namespace {

// Passed to CURLOPT_MAXREDIRS, so a transfer that needs a sixth redirect fails.
constexpr long kMaxRedirects = 5;

// A function-local static runs curl_global_init once per process, even with several threads, since
// C++ makes that initializer thread-safe; its result is discarded.
void InitCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

struct CurlUrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// The address to fetch: https only, "http://" taken as "https://" on the
// same host and path (and on 443 where it named the plain port 80).
std::optional<std::string> SecureUrl(const std::string& url) {
    std::unique_ptr<CURLU, CurlUrlDeleter> handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    char* scheme = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const std::string schemeText = scheme;
    curl_free(scheme);
    if (schemeText == "http") {
        if (curl_url_set(handle.get(), CURLUPART_SCHEME, "https", 0) != CURLUE_OK) {
            return std::nullopt;
        }
        char* port = nullptr;
        // With no port written, curl_url_get fails and the address is left alone; only an explicit
        // ":80" is dropped, so https falls back to its own default port.
        if (curl_url_get(handle.get(), CURLUPART_PORT, &port, 0) == CURLUE_OK) {
            const bool plainPort = std::string(port) == "80";
            curl_free(port);
            if (plainPort && curl_url_set(handle.get(), CURLUPART_PORT, nullptr, 0) != CURLUE_OK) {
                return std::nullopt;
            }
        }
    } else if (schemeText != "https") {
        return std::nullopt;
    }
    char* full = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_URL, &full, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    std::string result = full;
    curl_free(full);
    return result;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// A unique_ptr owns the list head, and a failed append leaves that list whole and still owned.
bool Append(Slist& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) {
        return false;
    }
    // Once the list has entries, curl_slist_append returns the same head, and reset() on that same
    // pointer would free the list. Releasing first avoids this.
    list.release();
    list.reset(grown);
    return true;
}

#ifdef PLAKATO_TEST_HOOKS
// Test builds only: PLAKATO_TEST_HTTPS_PORT and PLAKATO_TEST_HTTP_PORT send
// the built-in host names to a server on 127.0.0.1, PLAKATO_TEST_CA_FILE
// names a certificate to trust. Requests then never use a proxy, so that a
// test cannot leave this machine.
std::optional<int> PortFromEnvironment(const char* name) {
    // Only a whole decimal from 1 to 65535 counts: "8080x", "0" or an empty value act as if the
    // variable were unset.
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const long port = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<int>(port);
}

bool AddTestHooks(CURL* curl, Slist& connectTo) {
    bool mapped = false;
    for (const auto& [variable, defaultPort] :
         {std::pair{"PLAKATO_TEST_HTTPS_PORT", 443}, std::pair{"PLAKATO_TEST_HTTP_PORT", 80}}) {
        const std::optional<int> port = PortFromEnvironment(variable);
        if (!port) {
            continue;
        }
        for (const char* host : kBuiltInHosts) {
            const std::string line = std::string(host) + ":" + std::to_string(defaultPort) +
                                     ":127.0.0.1:" + std::to_string(*port);
            if (!Append(connectTo, line)) {
                return false;
            }
        }
        mapped = true;
    }
    if (mapped && (curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo.get()) != CURLE_OK ||
                   curl_easy_setopt(curl, CURLOPT_NOPROXY, "*") != CURLE_OK)) {
        return false;
    }
    const char* caFile = std::getenv("PLAKATO_TEST_CA_FILE");
    if (caFile && *caFile && curl_easy_setopt(curl, CURLOPT_CAINFO, caFile) != CURLE_OK) {
        return false;
    }
    return true;
}
#endif

// The text from libcurl's error buffer is preferred to the generic text for the code, and trailing
// line ends are cut off.
std::wstring CurlErrorText(CURLcode code, const char* detail) {
    std::string text = (detail && *detail) ? detail : curl_easy_strerror(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return FromUtf8(text);
}

HttpResult Failure(std::wstring error) {
    HttpResult result;
    result.error = std::move(error);
    return result;
}

HttpResult TooLong(std::uint64_t maxBytes) {
    HttpResult result =
        Failure(L"The file is larger than " + std::to_wstring(maxBytes) + L" bytes");
    result.tooLong = true;
    return result;
}

// Writes all of `data` to `fd`; false with errno on failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
    // EINTR is retried, and short writes continue from where they stopped.
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A zero-byte write sets no errno, so EIO stands in and the caller can still report a
            // reason.
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

HttpResult CancelledResult() {
    HttpResult result = Failure(L"The download was cancelled");
    result.cancelled = true;
    return result;
}

}  // namespace

// One request: the easy handle with its options, run on a multi handle so
// that Cancel() can wake the wait at once.
class HttpTransfer {
  public:
    // Gets each piece of the body as it arrives, with the status of the
    // response it belongs to; false stops the transfer.
    using Sink = std::function<bool(int status, const char* data, std::size_t size)>;

    // Holds references to the client and the request, so both must outlive Run().
    HttpTransfer(HttpClient& client, const HttpRequest& request, Sink sink)
        : client_(client), request_(request), sink_(std::move(sink)) {}

    // Runs the request with its connect retries. `stoppedBySink` tells a
    // transfer the sink ended from a broken one.
    HttpResult Run(bool& stoppedBySink) {
        // Cleared first so that every early return reports that the sink did not stop.
        stoppedBySink = false;
        InitCurlOnce();
        const std::optional<std::string> url = SecureUrl(request_.url);
        if (!url) {
            return Failure(L"Not a valid https address: " + FromUtf8(request_.url));
        }
        // With connectRetries 1 there are at most two attempts. Cancellation is checked before
        // each one.
        for (int attempt = 0;; ++attempt) {
            if (client_.IsCancelled()) {
                return CancelledResult();
            }
            bool connectFailed = false;
            HttpResult result = RunOnce(*url, stoppedBySink, connectFailed);
            // A retry happens only when the connect itself failed, the attempt was not cancelled
            // and retries remain. An error after connecting is returned as it is.
            if (!connectFailed || result.cancelled || attempt >= request_.connectRetries) {
                return result;
            }
            if (!client_.PauseUnlessCancelled(request_.connectBackoffMs)) {
                return CancelledResult();
            }
        }
    }

  private:
    // The kept handle must not point at this attempt's lists and buffer
    // once they are gone.
    struct Unhook {
        CURL* curl;
        ~Unhook() {
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
            curl_easy_setopt(curl, CURLOPT_CONNECT_TO, nullptr);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
        }
    };

    // The status is read for each piece so the sink always judges the response that is arriving
    // now. Returning CURL_WRITEFUNC_ERROR makes libcurl end with CURLE_WRITE_ERROR, and
    // sinkStopped_ lets RunOnce tell this apart from a real write error.
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<HttpTransfer*>(self);
        const std::size_t bytes = size * count;
        long status = 0;
        curl_easy_getinfo(transfer->curl_, CURLINFO_RESPONSE_CODE, &status);
        if (!transfer->sink_(static_cast<int>(status), data, bytes)) {
            transfer->sinkStopped_ = true;
            return CURL_WRITEFUNC_ERROR;
        }
        return bytes;
    }

    // Sets up one attempt. False when libcurl refused an option.
    bool Configure(CURL* curl, const std::string& url, Slist& headers, Slist& connectTo,
                   char* errorBuffer) {
        // ok is chained: after the first refused option, set() skips the rest and Configure
        // returns false.
        bool ok = curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK;
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_easy_setopt(curl, option, value) == CURLE_OK;
        };
        set(CURLOPT_ERRORBUFFER, errorBuffer);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_PROTOCOLS_STR, "https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMaxRedirects);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.connectTimeoutMs));
        // LOW_SPEED_TIME takes whole seconds, so the bound is rounded up: 1500 ms becomes 2 s
        // below 1 byte per second.
        if (request_.stallTimeoutMs > 0) {
            set(CURLOPT_LOW_SPEED_LIMIT, 1L);
            set(CURLOPT_LOW_SPEED_TIME, static_cast<long>((request_.stallTimeoutMs + 999) / 1000));
        }
        if (request_.totalTimeoutMs > 0) {
            set(CURLOPT_TIMEOUT_MS, static_cast<long>(request_.totalTimeoutMs));
        }
        if (!request_.userAgent.empty()) {
            set(CURLOPT_USERAGENT, request_.userAgent.c_str());
        }
        // Short-circuit evaluation stops appending after the first failed line; the list belongs
        // to RunOnce.
        for (const std::string& line : request_.headers) {
            ok = ok && Append(headers, line);
        }
        if (headers) {
            set(CURLOPT_HTTPHEADER, headers.get());
        }
        if (request_.maxBodyBytes > 0) {
            // Refuses a body announced longer before it arrives.
            set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBodyBytes));
        }
        set(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnData);
        set(CURLOPT_WRITEDATA, static_cast<void*>(this));
#ifdef PLAKATO_TEST_HOOKS
        ok = ok && AddTestHooks(curl, connectTo);
#else
        (void)connectTo;
#endif
        return ok;
    }

    // Runs a single attempt. connectFailed reports whether it failed before reaching the server,
    // and stoppedBySink reports whether the sink ended it.
    HttpResult RunOnce(const std::string& url, bool& stoppedBySink, bool& connectFailed) {
        // The client's handles: a reset keeps the open connections, which
        // live in the multi handle.
        if (!client_.easy_) {
            client_.easy_ = curl_easy_init();
        } else {
            curl_easy_reset(static_cast<CURL*>(client_.easy_));
        }
        if (!client_.multi_) {
            client_.multi_ = curl_multi_init();
        }
        if (!client_.easy_ || !client_.multi_) {
            return Failure(L"Out of memory");
        }
        CURL* const curl = static_cast<CURL*>(client_.easy_);
        CURLM* const multi = static_cast<CURLM*>(client_.multi_);
        // curl_ and sinkStopped_ are set again for each attempt, so OnData and the checks below
        // see only this attempt.
        curl_ = curl;
        sinkStopped_ = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        Slist headers;
        Slist connectTo;
        // Declared after errorBuffer and both lists, so on every return it is destroyed before
        // them. This detaches the handle before the memory it points at goes away.
        const Unhook unhook{curl};
        if (!Configure(curl, url, headers, connectTo, errorBuffer)) {
            return Failure(L"The download could not be set up");
        }
        if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
            return Failure(L"The download could not be set up");
        }
        const CURLcode code = Perform(multi);
        // The handle is removed before the next RunOnce resets it and adds it again. getinfo still
        // works after removal.
        curl_multi_remove_handle(multi, curl);

        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t connectTime = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
        // Example: a refused port gives CURLE_COULDNT_CONNECT with a connect time of 0 and status
        // 0, so it is retried. A timeout after the connection was made has a nonzero connect time
        // and is not retried.
        connectFailed = connectTime == 0 && status == 0 &&
                        (code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT);
        stoppedBySink = sinkStopped_;

        // Cancellation is checked before any other code, so a cancelled request reports cancelled
        // whatever error libcurl gave.
        if (code == CURLE_ABORTED_BY_CALLBACK || client_.IsCancelled()) {
            return CancelledResult();
        }
        if (code == CURLE_FILESIZE_EXCEEDED) {
            return TooLong(request_.maxBodyBytes);
        }
        // A write error caused by the sink is no transport failure. The server's status is
        // returned, and the caller uses stoppedBySink to decide.
        if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && sinkStopped_)) {
            return Failure(CurlErrorText(code, errorBuffer));
        }
        // Only a 200 body that was read to its end is checked; a body the sink stopped is
        // incomplete on purpose.
        if (status == 200 && !sinkStopped_ && request_.requireKnownLength && !EndWasMarked(curl)) {
            return Failure(
                L"The server ended the transfer without saying how long the file is; "
                L"it may be incomplete");
        }
        HttpResult result;
        result.status = static_cast<int>(status);
        return result;
    }

    // Whether libcurl could tell a whole body from a cut one: it checks a
    // given length and the chunked framing itself.
    static bool EndWasMarked(CURL* curl) {
        // libcurl reports -1 when no Content-Length was given.
        curl_off_t length = -1;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length >= 0) {
            return true;
        }
        long version = 0;
        // HTTP/2 and later mark the end of each stream themselves.
        if (curl_easy_getinfo(curl, CURLINFO_HTTP_VERSION, &version) == CURLE_OK &&
            version >= CURL_HTTP_VERSION_2_0) {
            return true;
        }
        curl_header* header = nullptr;
        if (curl_easy_header(curl, "Transfer-Encoding", 0, CURLH_HEADER, -1, &header) !=
                CURLHE_OK ||
            !header || !header->value) {
            return false;
        }
        std::string value = header->value;
        // The value is lowercased (ASCII only) so any case matches. Example: "gzip, Chunked\t"
        // becomes "gzip, chunked" and is counted as marked.
        for (char& c : value) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        // "chunked" is always the last coding when the body is chunked.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
            value.pop_back();
        }
        return value.ends_with("chunked");
    }

    // Drives the transfer until it ends or the client is cancelled.
    CURLcode Perform(CURLM* multi) {
        // The multi handle is published under the mutex so Cancel() can wake the poll. It is
        // cleared before return, so Cancel() wakes nothing once no transfer is running.
        client_.SetRunning(multi);
        CURLcode code = CURLE_OK;
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            // curl_multi_wakeup makes the poll return at once, and this check then ends the loop.
            // A Cancel() before SetRunning is caught on the first pass.
            if (client_.IsCancelled()) {
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            // When nothing is running, the DONE message carries the transfer's result. A missing
            // message counts as a failure.
            if (running == 0) {
                int left = 0;
                CURLMsg* message = curl_multi_info_read(multi, &left);
                code = message && message->msg == CURLMSG_DONE ? message->data.result
                                                               : CURLE_FAILED_INIT;
                break;
            }
            // Waits up to 1000 ms for socket activity or a wakeup.
            if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
        }
        client_.SetRunning(nullptr);
        return code;
    }

    HttpClient& client_;
    const HttpRequest& request_;
    Sink sink_;
    CURL* curl_ = nullptr;
    bool sinkStopped_ = false;
};

// The easy handle was taken out of the multi handle at the end of each RunOnce, so the two are
// cleaned up separately.
HttpClient::~HttpClient() {
    if (easy_) {
        curl_easy_cleanup(static_cast<CURL*>(easy_));
    }
    if (multi_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

// Notifying under the mutex means a waiter in PauseUnlessCancelled, which checks its predicate
// under the same mutex, cannot miss the flag.
void HttpClient::Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (running_) {
        curl_multi_wakeup(running_);
    }
    wake_.notify_all();
}

void HttpClient::SetRunning(void* multi) {
    std::lock_guard lock(mutex_);
    running_ = multi;
}

// wait_for with a predicate returns the predicate's value: true when cancelled, so this returns
// true only when the full pause passed without a cancel.
bool HttpClient::PauseUnlessCancelled(int ms) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms),
                           [this] { return cancelled_.load(); });
}

// Keeps the body whatever the status. If the transfer is cancelled or fails to connect, body keeps
// whatever pieces had already arrived.
HttpResult HttpClient::GetToMemory(const HttpRequest& request, std::string& body,
                                   std::size_t maxBytes) {
    body.clear();
    bool truncated = false;
    HttpTransfer transfer(*this, request, [&](int, const char* data, std::size_t size) {
        // body never grows past maxBytes, so room cannot underflow. Example: maxBytes 10 and 8
        // bytes kept, then a 5-byte piece gives room 2; 2 bytes are appended, truncated becomes
        // true and the transfer stops.
        const std::size_t room = maxBytes - body.size();
        body.append(data, std::min(size, room));
        truncated = size > room;
        return !truncated;
    });
    bool stoppedBySink = false;
    HttpResult result = transfer.Run(stoppedBySink);
    // A stop by the sink returns the server's status, so truncated is kept. On a transport failure
    // such as cancellation it is cleared.
    result.truncated = truncated && result.status != kHttpTransportFailure;
    return result;
}

HttpResult HttpClient::GetToFile(const HttpRequest& request, std::wstring_view target,
                                 AtomicFileOptions options) {
    // The file is committed only after a 200 that the sink did not stop and that passed the length
    // check. Otherwise Commit() is never called.
    AtomicFile file(target, options);
    if (!file.IsOpen()) {
        return Failure(file.Error());
    }
    std::uint64_t received = 0;
    bool tooLong = false;
    HttpTransfer transfer(*this, request, [&](int status, const char* data, std::size_t size) {
        // Only a 200 body is worth keeping; anything else ends the transfer.
        if (status != 200) {
            return false;
        }
        // Bytes are counted before the write, so the piece that crosses maxBodyBytes is never
        // written.
        received += size;
        tooLong = request.maxBodyBytes > 0 && received > request.maxBodyBytes;
        return !tooLong && file.Write(std::string_view(data, size));
    });
    bool stoppedBySink = false;
    HttpResult result = transfer.Run(stoppedBySink);
    // At status 200, a stop by the sink means either the bound was passed or file.Write failed. A
    // stop because of another status keeps that status.
    if (result.status == 200 && stoppedBySink) {
        return tooLong ? TooLong(request.maxBodyBytes) : Failure(file.Error());
    }
    if (result.status == 200 && !file.Commit()) {
        return Failure(file.Error());
    }
    return result;
}

HttpResult HttpClient::GetToDescriptor(const HttpRequest& request, int fd) {
    std::uint64_t received = 0;
    bool tooLong = false;
    int writeError = 0;
    // Writes straight to fd from where it stands, and only for a 200 response.
    HttpTransfer transfer(*this, request, [&](int status, const char* data, std::size_t size) {
        if (status != 200) {
            return false;
        }
        received += size;
        tooLong = request.maxBodyBytes > 0 && received > request.maxBodyBytes;
        if (tooLong) {
            return false;
        }
        if (!WriteAll(fd, data, size)) {
            // errno is saved at once, since later calls may change it before the failure is
            // reported.
            writeError = errno;
            return false;
        }
        return true;
    });
    bool stoppedBySink = false;
    HttpResult result = transfer.Run(stoppedBySink);
    if (result.status == 200 && stoppedBySink) {
        if (tooLong) {
            return TooLong(request.maxBodyBytes);
        }
        char buffer[256];
        return Failure(L"Cannot write the download: " +
                       FromUtf8(strerror_r(writeError, buffer, sizeof buffer)));
    }
    return result;
}

}  // namespace platform
