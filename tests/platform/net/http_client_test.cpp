/*
 * Tests HttpClient against a LoopbackServer that serves scripted replies over TLS. The fixture
 * exports the server's hook environment in SetUp and clears it in TearDown, and requests go to the
 * first built-in host. The tests cover file, memory and descriptor downloads and their
 * all-or-nothing replacement of the target and its mode; they also cover the forced upgrade of
 * addresses to https, redirect and certificate checks, header handling, body bounds and framing,
 * timeouts, cancelling from another thread, and keeping one connection between requests. They
 * check both the HttpResult and what the server logged, and FolderNames confirms that a failed
 * download leaves no stray files in the folder.
 */
#include "platform/net/http_client.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"
#include "servers/loopback_server.h"
#include "tests/support/closed_port.h"

namespace fs = std::filesystem;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResult;
using platform::kHttpTransportFailure;
using testservers::LoopbackServer;
using testservers::Reply;
using testservers::Response;

namespace {

// Requests always name this host; the loopback server answers them through the exported hook
// environment.
const std::string kHost = platform::kBuiltInHosts[0];

std::string Url(const std::string& path) {
    return "https://" + kHost + path;
}

// A short 10 ms connect back-off keeps the tests fast when a connection has to be retried.
HttpRequest Get(const std::string& path) {
    HttpRequest request;
    request.url = Url(path);
    request.connectBackoffMs = 10;
    return request;
}

// A missing file gives an empty string, because the stream then yields no characters; several
// tests rely on this to mean "no file".
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A body of `size` bytes that no shifted or repeated piece of it matches.
std::string Pattern(std::size_t size) {
    // Each byte is the top 8 bits of a 32-bit linear congruential state. Unsigned arithmetic wraps
    // by definition, so the sequence is the same on every run.
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

class HttpClientTest : public testing::Test {
  protected:
    // The download folder starts empty for each test, so FolderNames can show any temporary file
    // left behind.
    void SetUp() override {
        server_.ExportHookEnvironment();
        folder_ = server_.Dir() / "files";
        fs::create_directory(folder_);
        target_ = folder_ / "download.bin";
    }
    void TearDown() override { LoopbackServer::ClearHookEnvironment(); }

    // The names in the download folder, to see that nothing was left behind.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    LoopbackServer server_;
    fs::path folder_;
    fs::path target_;
};

TEST_F(HttpClientTest, FileDownloadKeepsAWholeBodyLargerThanOneRead) {
    // 700 KiB plus 7 bytes (716,807) is not a multiple of any power-of-two buffer size, so the
    // last read is a partial one.
    const std::string body = Pattern(700 * 1024 + 7);
    server_.SetRoutes({{"/big", {Reply(200, body)}}});
    HttpClient client;
    const HttpResult result = client.GetToFile(Get("/big"), target_.wstring());
    EXPECT_EQ(result.status, 200);
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(ReadFile(target_), body);
    // Only the target must be in the folder, with no temporary file left beside it.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"download.bin"});
}

TEST_F(HttpClientTest, FileDownloadReplacesTheTargetAndKeepsItsMode) {
    WriteFile(target_, "old");
    // 0751 differs from a usual default mode, so keeping it shows that the mode was copied from
    // the old file and not set anew.
    ASSERT_EQ(chmod(target_.c_str(), 0751), 0);
    server_.SetRoutes({{"/new", {Reply(200, "new contents")}}});
    HttpClient client;
    EXPECT_EQ(client.GetToFile(Get("/new"), target_.wstring()).status, 200);
    EXPECT_EQ(ReadFile(target_), "new contents");
    struct stat info {};
    ASSERT_EQ(stat(target_.c_str(), &info), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
    EXPECT_EQ(info.st_mode & 07777, 0751u);
}

TEST_F(HttpClientTest, NewFileGetsTheModeAsked) {
    server_.SetRoutes({{"/tool", {Reply(200, "#!/bin/sh\n")}}});
    HttpClient client;
    platform::AtomicFileOptions options;
    options.mode = 0755;
    // The umask is set to 022 for the download and put back right after, so the test does not
    // depend on the umask it inherits or change it for later tests.
    const mode_t mask = umask(022);
    EXPECT_EQ(client.GetToFile(Get("/tool"), target_.wstring(), options).status, 200);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(target_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

TEST_F(HttpClientTest, FailedFileDownloadsLeaveTheTargetAsItWas) {
    struct Case {
        const char* name;
        Response response;
        int status;
    };
    const Case cases[] = {
        {"not found", Reply(404, "missing"), 404},
        {"server error", Reply(500, "broken"), 500},
        {"unauthorized", Reply(401), 401},
        {"broken transfer", Reply(200, Pattern(100000)).TruncatedAt(40000), kHttpTransportFailure},
    };
    // Each failure is run once without a target and once with an old one. The old file must
    // survive unchanged, and when there was no file none must appear.
    for (const bool targetExists : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (targetExists ? ", old file" : ", no file"));
            fs::remove(target_.wstring());
            if (targetExists) {
                WriteFile(target_, "old");
            }
            server_.SetRoutes({{"/file", {c.response}}});
            HttpClient client;
            const HttpResult result = client.GetToFile(Get("/file"), target_.wstring());
            EXPECT_EQ(result.status, c.status);
            // An HTTP error status carries no error text; only the transport failure does.
            EXPECT_EQ(result.error.empty(), c.status != kHttpTransportFailure);
            EXPECT_FALSE(result.cancelled);
            if (targetExists) {
                EXPECT_EQ(ReadFile(target_), "old");
                EXPECT_EQ(FolderNames(), std::vector<std::string>{"download.bin"});
            } else {
                EXPECT_TRUE(FolderNames().empty());
            }
        }
    }
}

TEST_F(HttpClientTest, FileDownloadIntoAMissingFolderFails) {
    server_.SetRoutes({{"/file", {Reply(200, "data")}}});
    HttpClient client;
    const HttpResult result =
        client.GetToFile(Get("/file"), (folder_ / "no such folder" / "f").wstring());
    // The write fails even though the server answered 200, and the failure is reported as a
    // transport failure with an error text.
    EXPECT_EQ(result.status, kHttpTransportFailure);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailure) {
    // Sending the https traffic to a port where nothing listens makes the connection itself fail.
    setenv("PLAKATO_TEST_HTTPS_PORT", std::to_string(test_support::ClosedPort()).c_str(), 1);
    WriteFile(target_, "old");
    HttpClient client;
    const HttpResult result = client.GetToFile(Get("/file"), target_.wstring());
    EXPECT_EQ(result.status, kHttpTransportFailure);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(ReadFile(target_), "old");
}

TEST_F(HttpClientTest, RedirectsAreFollowedAtMostFiveTimes) {
    // /hop1 -> /hop2 -> ... -> /hopN -> /end
    auto chain = [](int hops) {
        testservers::Routes routes{{"/end", {Reply(200, "arrived")}}};
        for (int i = 1; i <= hops; ++i) {
            const std::string next = i == hops ? "/end" : "/hop" + std::to_string(i + 1);
            routes["/hop" + std::to_string(i)] = {Reply(302).WithHeader("Location", next)};
        }
        return routes;
    };
    struct Case {
        int hops;
        int status;
    };
    // Five hops are followed and the final body is returned. A sixth hop fails and leaves the body
    // empty.
    for (const Case c : {Case{1, 200}, Case{5, 200}, Case{6, kHttpTransportFailure}}) {
        SCOPED_TRACE(c.hops);
        server_.SetRoutes(chain(c.hops));
        HttpClient client;
        std::string body;
        const HttpResult result = client.GetToMemory(Get("/hop1"), body, 1000);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(body, c.status == 200 ? "arrived" : "");
    }
}

TEST_F(HttpClientTest, NeverLeavesHttpsForPlainHttp) {
    // The plain port is mapped as well, so only the client's refusal keeps
    // the redirect from succeeding.
    server_.SetRoutes({{"/down", {Reply(301).WithHeader("Location", "http://" + kHost + "/x")}},
                       {"/x", {Reply(200, "in the clear")}}});
    HttpClient client;
    // The redirect to plain http fails the download, and no target file is created.
    EXPECT_EQ(client.GetToFile(Get("/down"), target_.wstring()).status, kHttpTransportFailure);
    EXPECT_FALSE(fs::exists(target_));
    // Every request the server saw arrived over https, so the redirected plain request was never
    // sent.
    for (const auto& request : server_.Requests()) {
        EXPECT_EQ(request.scheme, "https") << request.requestLine;
    }
}

TEST_F(HttpClientTest, AddressesAreUpgradedToHttpsOrRefused) {
    server_.SetRoutes({{"/page", {Reply(200, "secure")}}});
    struct Case {
        std::string url;
        int status;
    };
    // An http address, in any case and even with port 80, is upgraded to https. Other schemes, an
    // address without a scheme, a scheme without a host, and an empty string all fail without
    // sending anything.
    const Case cases[] = {
        {"http://" + kHost + "/page", 200},
        {"HTTP://" + kHost + "/page", 200},
        {"http://" + kHost + ":80/page", 200},
        {"https://" + kHost + "/page", 200},
        {"ftp://" + kHost + "/page", kHttpTransportFailure},
        {"file:///etc/hostname", kHttpTransportFailure},
        {kHost + "/page", kHttpTransportFailure},
        {"https://", kHttpTransportFailure},
        {"", kHttpTransportFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest request = Get("");
        request.url = c.url;
        HttpClient client;
        std::string body;
        const HttpResult result = client.GetToMemory(request, body, 100);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.error.empty(), c.status == 200);
    }
    const auto requests = server_.Requests();
    // Only the four addresses that succeeded reached the server, each over https and for the same
    // path.
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.scheme, "https");
        EXPECT_EQ(request.Path(), "/page");
    }
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    // Exporting the hooks without trusting the server's certificate makes the TLS handshake fail.
    server_.ExportHookEnvironment(/*trustCertificate=*/false);
    server_.SetRoutes({{"/file", {Reply(200, "data")}}});
    HttpClient client;
    const HttpResult result = client.GetToFile(Get("/file"), target_.wstring());
    EXPECT_EQ(result.status, kHttpTransportFailure);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(fs::exists(target_));
    // No request was logged, so the refusal came before any HTTP was sent.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST(HttpClientHostName, CertificateForAnotherNameIsRefused) {
    // This server presents a certificate for a name other than kHost, so the handshake must fail
    // on the host name even though the hooks route to it. The test clears the hooks itself because
    // it does not use the fixture.
    LoopbackServer other(60, {"someone-else.example"});
    other.ExportHookEnvironment();
    other.SetRoutes({{"/file", {Reply(200, "data")}}});
    HttpClient client;
    std::string body;
    const HttpResult result = client.GetToMemory(Get("/file"), body, 100);
    EXPECT_EQ(result.status, kHttpTransportFailure);
    EXPECT_TRUE(other.Requests().empty());
    LoopbackServer::ClearHookEnvironment();
}

TEST_F(HttpClientTest, SendsTheGivenAgentAndHeaders) {
    server_.SetRoutes({{"/file", {Reply(200, "data")}}});
    const std::string accept = "application/octet-stream, audio/x-aiff, text/plain, text/htm";
    struct Case {
        std::string agent;
        std::vector<std::string> headers;
        std::optional<std::string> loggedAgent;
    };
    // A non-empty agent is sent as User-Agent, an empty one sends no User-Agent at all, and a
    // User-Agent line in the headers takes the place of the agent.
    const Case cases[] = {
        {"IE8/1.0", {"Accept: " + accept, "X-Extra: 1"}, "IE8/1.0"},
        {"", {"Accept: " + accept, "X-Extra: 1"}, std::nullopt},
        {"Chrome", {"Accept: " + accept, "X-Extra: 1", "User-Agent: Mozilla/5.0"}, "Mozilla/5.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        HttpRequest request = Get("/file");
        request.userAgent = c.agent;
        request.headers = c.headers;
        HttpClient client;
        EXPECT_EQ(client.GetToFile(request, target_.wstring()).status, 200);
        const auto requests = server_.Requests();
        ASSERT_FALSE(requests.empty());
        const auto& logged = requests.back();
        EXPECT_EQ(logged.requestLine, "GET /file HTTP/1.1");
        EXPECT_EQ(logged.Header("Host"), kHost);
        EXPECT_EQ(logged.Header("User-Agent"), c.loggedAgent);
        EXPECT_EQ(logged.Header("Accept"), accept);
        EXPECT_EQ(logged.Header("X-Extra"), "1");
        // One of each: the given header takes the place of the client's own.
        const auto count = [&](const std::string& prefix) {
            // Counts the header lines that begin with the prefix; rfind at position 0 can only
            // match at the start of the line.
            return std::count_if(
                logged.headerLines.begin(), logged.headerLines.end(),
                [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(count("User-Agent:"), c.loggedAgent ? 1 : 0);
        EXPECT_EQ(count("Accept:"), 1);
    }
}

// The bound caps what is kept, for error pages as well. truncated is set only when the body is
// longer than the bound; a body exactly the size of the bound is not truncated.
TEST_F(HttpClientTest, MemoryDownloadKeepsAtMostTheBound) {
    struct Case {
        const char* name;
        Response response;
        std::size_t bound;
        int status;
        std::size_t kept;
        bool truncated;
    };
    const std::string page = Pattern(3000);
    const Case cases[] = {
        {"longer page", Reply(200, page), 1000, 200, 1000, true},
        {"page of the bound", Reply(200, page.substr(0, 1000)), 1000, 200, 1000, false},
        {"shorter page", Reply(200, page.substr(0, 10)), 1000, 200, 10, false},
        {"empty page", Reply(200, ""), 1000, 200, 0, false},
        {"error page", Reply(404, page.substr(0, 50)), 1000, 404, 50, false},
        {"long error page", Reply(404, page), 100, 404, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetRoutes({{"/page", {c.response}}});
        HttpClient client;
        // "stale" must be replaced in every case, including by an empty body.
        std::string body = "stale";
        const HttpResult result = client.GetToMemory(Get("/page"), body, c.bound);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.truncated, c.truncated);
        // The expected body is the first `kept` bytes of the page, never longer than what the
        // reply sent.
        EXPECT_EQ(body, page.substr(0, c.kept).substr(0, c.response.body.size()));
    }
}

// Waits until the server has logged `count` requests.
void AwaitRequests(const LoopbackServer& server, std::size_t count) {
    // Polls every 10 ms with no deadline, so a request that never arrives hangs the test.
    while (server.Requests().size() < count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_F(HttpClientTest, CancelFromAnotherThreadEndsTheTransfer) {
    // The reply is delayed, so the transfer is still waiting when Cancel arrives.
    server_.SetRoutes({{"/slow", {Reply(200, "late").Delayed(60)}}});
    WriteFile(target_, "old");
    HttpClient client;
    std::thread canceller([&] {
        // Cancelling only after the server has logged the request makes sure the cancel hits a
        // transfer in progress and not one that has yet to start.
        AwaitRequests(server_, 1);
        client.Cancel();
    });
    const HttpResult result = client.GetToFile(Get("/slow"), target_.wstring());
    canceller.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.status, kHttpTransportFailure);
    // The cancelled download leaves the old target and no temporary file.
    EXPECT_EQ(ReadFile(target_), "old");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"download.bin"});

    // A cancelled client stays cancelled and sends nothing more.
    std::string body;
    EXPECT_TRUE(client.GetToMemory(Get("/slow"), body, 10).cancelled);
    // The request count is still one, so the cancelled client sent nothing for the second call.
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(HttpClientTest, CancelEndsTheConnectBackOff) {
    setenv("PLAKATO_TEST_HTTPS_PORT", std::to_string(test_support::ClosedPort()).c_str(), 1);
    HttpRequest request = Get("/file");
    // The 600,000 ms (ten minute) back-off against a closed port means only Cancel can end the
    // call in time.
    request.connectBackoffMs = 600000;
    HttpClient client;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        client.Cancel();
    });
    std::string body;
    const HttpResult result = client.GetToMemory(request, body, 10);
    canceller.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.status, kHttpTransportFailure);
}

TEST_F(HttpClientTest, ServerThatStopsSendingIsGivenUp) {
    server_.SetRoutes({{"/stuck", {Reply(200, "late").Delayed(60)}}});
    HttpRequest request = Get("/stuck");
    // The reply is delayed well past the 1000 ms stall timeout, so the client gives up on its own,
    // without a cancel.
    request.stallTimeoutMs = 1000;
    HttpClient client;
    std::string body;
    const HttpResult result = client.GetToMemory(request, body, 10);
    EXPECT_EQ(result.status, kHttpTransportFailure);
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpClientTest, ClientsRunSideBySideInThreads) {
    const std::string body = Pattern(200000);
    // The two paths return different bodies, so a mix-up between the threads' data would show.
    server_.SetRoutes({{"/a", {Reply(200, body)}}, {"/b", {Reply(200, body.substr(7))}}});
    std::string bodies[2];
    int statuses[2] = {};
    std::thread threads[2];
    const char* paths[2] = {"/a", "/b"};
    for (int i = 0; i < 2; ++i) {
        // Each thread has its own client, and the bound equals the full body size, so neither body
        // is truncated.
        threads[i] = std::thread([&, i] {
            HttpClient client;
            statuses[i] = client.GetToMemory(Get(paths[i]), bodies[i], body.size()).status;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(statuses[0], 200);
    EXPECT_EQ(statuses[1], 200);
    EXPECT_EQ(bodies[0], body);
    EXPECT_EQ(bodies[1], body.substr(7));
}

}  // namespace

namespace {

// A body counts as whole only if its end is marked by Content-Length or a final chunk. A
// close-framed body is refused when a known length is required, even if it arrived in full. A
// maxBodyBytes of 0 sets no bound, and 5000 bytes fit a bound of 5000 but not 4999.
TEST_F(HttpClientTest, BodiesAreWholeOnlyWhenTheirEndWasMarked) {
    const std::string body = Pattern(5000);
    struct Case {
        const char* name;
        Response response;
        bool requireKnownLength;
        std::uint64_t maxBodyBytes;
        bool whole;
    };
    const Case cases[] = {
        {"length", Reply(200, body), true, 0, true},
        {"chunked", Reply(200, body).Framed("chunked"), true, 0, true},
        {"chunked, cut", Reply(200, body).Framed("chunked").TruncatedAt(3000), true, 0, false},
        {"close, whole", Reply(200, body).Framed("close"), true, 0, false},
        {"close, cut", Reply(200, body).Framed("close").TruncatedAt(3000), true, 0, false},
        {"close, not asked", Reply(200, body).Framed("close"), false, 0, true},
        {"at the bound", Reply(200, body), true, 5000, true},
        {"over the bound", Reply(200, body), true, 4999, false},
        {"over the bound, no length", Reply(200, body).Framed("close"), false, 4999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetRoutes({{"/f", {c.response}}});
        HttpRequest request = Get("/f");
        request.requireKnownLength = c.requireKnownLength;
        request.maxBodyBytes = c.maxBodyBytes;
        HttpClient client;
        fs::remove(target_);
        // The file path must hold either the whole body or nothing, with no temporary file left.
        const HttpResult toFile = client.GetToFile(request, target_.wstring());
        EXPECT_EQ(toFile.status, c.whole ? 200 : kHttpTransportFailure);
        EXPECT_EQ(ReadFile(target_), c.whole ? body : "");
        EXPECT_EQ(FolderNames(),
                  c.whole ? std::vector<std::string>{"download.bin"} : std::vector<std::string>{});

        const fs::path open = folder_ / "open.bin";
        const int fd = ::open(open.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        // The same rules apply when writing to a descriptor the caller opened. Partial bytes may
        // already be in that file on failure, so its contents are checked only on success.
        const HttpResult toFd = client.GetToDescriptor(request, fd);
        close(fd);
        EXPECT_EQ(toFd.status, c.whole ? 200 : kHttpTransportFailure);
        EXPECT_EQ(toFd.error.empty(), c.whole) << platform::ToUtf8(toFd.error);
        if (c.whole) {
            EXPECT_EQ(ReadFile(open), body);
        }
        fs::remove(open);
    }
}

TEST_F(HttpClientTest, ADrippingServerEndsAtTheOverallDeadline) {
    // The whole body takes 50 s, two bytes every 100 ms: only the
    // overall deadline can end the transfer early, and it says so.
    server_.SetRoutes({{"/drip", {Reply(200, "x").Repeated(1000).Dripped(2, 0.1)}}});
    HttpRequest request = Get("/drip");
    request.totalTimeoutMs = 1500;
    HttpClient client;
    const HttpResult result = client.GetToFile(request, target_.wstring());
    EXPECT_EQ(result.status, kHttpTransportFailure);
    EXPECT_FALSE(result.cancelled);
    EXPECT_NE(platform::ToUtf8(result.error).find("timed out"), std::string::npos)
        << platform::ToUtf8(result.error);
    // No target and no temporary file remain after the timeout.
    EXPECT_TRUE(FolderNames().empty());
}

}  // namespace

namespace {

// One client's requests to one server go over one connection while the
// server keeps it open; a closed one is opened again.
TEST_F(HttpClientTest, AClientKeepsItsConnectionFromRequestToRequest) {
    // The /closing reply uses close framing, so the server closes the connection after it.
    server_.SetRoutes({{"/a", {Reply(200, "a")}},
                       {"/b", {Reply(200, "b")}},
                       {"/closing", {Reply(200, "c").Framed("close")}}});
    HttpClient client;
    std::string body;
    // Requests 0 to 5 are /a, /b, /a, /closing, /b, /a.
    for (const char* path : {"/a", "/b", "/a", "/closing", "/b", "/a"}) {
        EXPECT_EQ(client.GetToMemory(Get(path), body, 100).status, 200) << path;
    }
    const std::vector<testservers::LoggedRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 6u);
    const struct {
        size_t request;
        size_t sameAs;
        bool same;
    } cases[] = {{1, 0, true}, {2, 0, true}, {3, 0, true}, {4, 0, false}, {5, 4, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(requests[c.request].Header("X-Loopback-Peer") ==
                      requests[c.sameAs].Header("X-Loopback-Peer"),
                  c.same)
            << c.request;
    }
}

// A body announced longer than the bound is refused before a byte of it is
// written; a chunked one is cut at the bound.
TEST_F(HttpClientTest, ABodyOverTheBoundIsRefusedBeforeItIsWritten) {
    // The first case announces 5000 bytes. The second announces 2147483648 (2^31) bytes and then
    // closes the connection. The chunked case announces no length and is cut only while it is
    // being written.
    const struct {
        const char* name;
        Response reply;
    } cases[] = {
        {"announced", Reply(200, "x").Repeated(5000)},
        {"announced, no framing",
         Reply(200, "x").Framed("close").WithHeader("Content-Length", "2147483648")},
        {"chunked", Reply(200, "x").Repeated(5000).Framed("chunked")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetRoutes({{"/big", {c.reply}}});
        const int fd = open(target_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        HttpRequest request = Get("/big");
        request.maxBodyBytes = 4096;
        HttpClient client;
        const HttpResult result = client.GetToDescriptor(request, fd);
        EXPECT_EQ(result.status, kHttpTransportFailure);
        // All three cases fail with the same message, which names the bound.
        EXPECT_EQ(result.error, L"The file is larger than 4096 bytes");
        struct stat st;
        ASSERT_EQ(fstat(fd, &st), 0);
        close(fd);
        // An announced length is refused before anything is written, so the file stays empty. A
        // chunked body may have written up to the bound, but never more.
        if (std::string(c.name) == "chunked") {
            EXPECT_LE(st.st_size, 4096);
        } else {
            EXPECT_EQ(st.st_size, 0);
        }
    }
}

}  // namespace
