// Blocking HTTPS GET for both programs, on libcurl.
//
// Every request goes over HTTPS with the server's certificate and host name
// verified; an "http://" address is fetched as "https://" on the same host, so
// nothing the programs download or run ever travels in the clear. Redirects
// are followed at most 5 times and only to https addresses. A client keeps
// its connection open between its requests (HTTP keep-alive), so a run of
// downloads from one server shares one connection and one TLS handshake.
// One client serves one request at a time; several clients may run at once
// in different threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/atomic_file.h"

namespace platform {

// The status reported when no HTTP status came back: the host was not found,
// the connection was refused, the transfer broke or was cancelled, the local
// file could not be written.
inline constexpr int kHttpTransportFailure = 999;

struct HttpRequest {
    // "https://host/object" ("http://" is taken as "https://"). Any other
    // scheme, or an address that does not parse, fails with
    // kHttpTransportFailure without touching the network.
    std::string url;
    // Sent as the User-Agent header; empty sends none.
    std::string userAgent;
    // Further request headers, each "Name: value" without a line end, sent
    // in this order (e.g. "Accept: application/octet-stream, ..."). One
    // named like a header the client sends itself (User-Agent, Accept)
    // takes its place.
    std::vector<std::string> headers;
    int connectTimeoutMs = 30000;
    // Further connect attempts after a failed one, each after the back-off.
    int connectRetries = 1;
    int connectBackoffMs = 1000;
    // A transfer that receives no byte for this long is given up; 0 waits
    // for ever.
    int stallTimeoutMs = 60000;
    // The whole request, connect included, is given up after this long; 0
    // sets no bound. A server that sends a byte now and then never stalls.
    int totalTimeoutMs = 0;
    // A 200 body counts as whole only when its end was marked: by its
    // Content-Length, by the last chunk of a chunked body, or by the end of
    // an HTTP/2 stream. A body that ends when the server closes the
    // connection may have been cut anywhere; it then fails.
    bool requireKnownLength = false;
    // GetToFile and GetToDescriptor: a 200 body longer than this fails and
    // its rest is not read; one whose announced length is longer fails
    // before a byte of it is written. 0 sets no bound.
    std::uint64_t maxBodyBytes = 0;
};

struct HttpResult {
    // The status of the final response, or kHttpTransportFailure.
    int status = kHttpTransportFailure;
    // For kHttpTransportFailure: what went wrong, in English, fit to show to
    // the user. Empty when an HTTP status came back.
    std::wstring error;
    // The request ended because Cancel() was called.
    bool cancelled = false;
    // GetToMemory only: the body was longer than the bound; the rest was not
    // read.
    bool truncated = false;
    // GetToFile and GetToDescriptor: the failure is a body longer than
    // maxBodyBytes.
    bool tooLong = false;
};

class HttpClient {
  public:
    HttpClient() = default;
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // GET into the file `target`. The body streams into a temporary file
    // beside it (never into memory), which replaces `target` only when the
    // status is 200 and the whole body arrived; by default the target keeps
    // its file mode. Any other outcome leaves `target` as it was and no file
    // behind. A file that cannot be written or put in place gives
    // kHttpTransportFailure with the reason.
    HttpResult GetToFile(const HttpRequest& request, std::wstring_view target,
                         AtomicFileOptions options = {});

    // GET of a 200 body into the open file `fd`, written from where it
    // stands. Any other status writes nothing. What the file holds after a
    // failure is the caller's to throw away.
    HttpResult GetToDescriptor(const HttpRequest& request, int fd);

    // GET into `body` (replaced), whatever the status: an error page's body
    // comes back too. At most maxBytes of the body are kept; a longer body
    // sets `truncated` and its rest is not read (the status stays the
    // server's). On kHttpTransportFailure `body` holds what arrived.
    HttpResult GetToMemory(const HttpRequest& request, std::string& body, std::size_t maxBytes);

    // Thread-safe, from any thread. Ends the running request (promptly, also
    // during the connect back-off) and every later one with a cancelled
    // kHttpTransportFailure.
    void Cancel();
    bool IsCancelled() const { return cancelled_.load(); }

  private:
    friend class HttpTransfer;
    // Waits up to `ms`; false when cancelled meanwhile.
    bool PauseUnlessCancelled(int ms);
    // The libcurl multi handle of the running request, for Cancel() to wake.
    void SetRunning(void* multi);

    // The libcurl easy and multi handles, kept from request to request: the
    // multi handle holds the open connections.
    void* easy_ = nullptr;
    void* multi_ = nullptr;

    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    void* running_ = nullptr;
};

}  // namespace platform
