/*
 * Checks the LoopbackServer test double through raw plain-http sockets. It answers each route's
 * replies in turn, logs every request line and header, holds delayed replies, sends truncated
 * bodies and stops after its lifetime. PlainGet sends one request with Connection: close and reads
 * until the server closes, and BodyOf splits off the part after the headers. An empty answer from
 * PlainGet means the connection was refused, which the lifetime test uses.
 */
#include "servers/loopback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using testservers::LoopbackServer;
using testservers::Reply;

// One plain GET on the server's http port, the raw answer back.
std::string PlainGet(int port, const std::string& path) {
    // Connects to the loopback address on the given port and returns an empty string when the
    // connect fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return {};
    }
    // Connection: close makes the server end the connection after its answer, so the read loop
    // below stops at end of file.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return answer;
}

std::string BodyOf(const std::string& answer) {
    // The body starts after the first blank line that ends the headers; an answer without one has
    // no body.
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

TEST(LoopbackServer, AnswersEachPathWithItsResponsesInTurn) {
    LoopbackServer server;
    server.SetRoutes({{"/list", {Reply(200, "first"), Reply(500, "second")}},
                      {"/bytes", {Reply(200, std::string("\x00\xff\"\\", 4)).Repeated(2)}}});
    struct Step {
        const char* path;
        const char* status;
        std::string body;
    };
    // Each path's replies are used in order, and the last one repeats once the list is used up.
    // Repeated(2) doubles the body, binary bytes included, and an unknown path gets 404 "not
    // found".
    const Step steps[] = {
        {"/list", "HTTP/1.1 200", "first"},
        {"/list", "HTTP/1.1 500", "second"},
        {"/list", "HTTP/1.1 500", "second"},
        {"/bytes", "HTTP/1.1 200", std::string("\x00\xff\"\\\x00\xff\"\\", 8)},
        {"/unknown", "HTTP/1.1 404", "not found"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        const std::string answer = PlainGet(server.HttpPort(), step.path);
        EXPECT_EQ(answer.rfind(step.status, 0), 0u) << answer;
        EXPECT_EQ(BodyOf(answer), step.body);
    }

    // New routes start every list anew.
    server.SetRoutes({{"/list", {Reply(200, "again")}}});
    // Setting routes again starts the list over, so /list gives its new first reply.
    EXPECT_EQ(BodyOf(PlainGet(server.HttpPort(), "/list")), "again");
}

TEST(LoopbackServer, LogsEveryRequestLineAndHeader) {
    LoopbackServer server;
    PlainGet(server.HttpPort(), "/one");
    PlainGet(server.HttpPort(), "/two?x=1");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].scheme, "http");
    EXPECT_EQ(requests[0].requestLine, "GET /one HTTP/1.1");
    EXPECT_EQ(requests[1].Path(), "/two?x=1");
    // Header lookup ignores case ("host" finds Host) and gives nullopt for a header that was not
    // sent.
    EXPECT_EQ(requests[1].Header("host"), "x");
    EXPECT_EQ(requests[1].Header("Connection"), "close");
    EXPECT_EQ(requests[1].Header("Accept"), std::nullopt);
    EXPECT_GT(requests[0].time, 0);
    EXPECT_LE(requests[0].time, requests[1].time);
    // Answers lists the request lines that have been answered, in order.
    EXPECT_EQ(server.Answers(),
              (std::vector<std::string>{"GET /one HTTP/1.1", "GET /two?x=1 HTTP/1.1"}));
}

TEST(LoopbackServer, ARequestWaitingForItsDelayIsNotYetAnswered) {
    LoopbackServer server;
    server.SetRoutes({{"/late", {Reply(200, "late").Delayed(600)}}});
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.HttpPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A raw connection is kept open so the request can be logged while its delayed reply is still
    // pending.
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /late HTTP/1.1\r\nHost: x\r\n\r\n";
    EXPECT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // Waits for the request to be logged, for at most 90 s, checking every 10 ms.
    while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) {
        usleep(10000);
    }
    close(fd);
    ASSERT_EQ(server.Requests().size(), 1u);
    // The request is logged but not yet answered, because its delay has not run out.
    EXPECT_TRUE(server.Answers().empty());
}

TEST(LoopbackServer, TruncatedBodyClosesEarly) {
    LoopbackServer server;
    server.SetRoutes({{"/cut", {Reply(200, "0123456789").TruncatedAt(4)}}});
    const std::string answer = PlainGet(server.HttpPort(), "/cut");
    // The header still announces all 10 bytes, but only 4 are sent before the connection closes.
    EXPECT_NE(answer.find("Content-Length: 10\r\n"), std::string::npos);
    EXPECT_EQ(BodyOf(answer), "0123");
}

TEST(LoopbackServer, StopsByItselfAfterItsLifetime) {
    // The argument is the server's lifetime, here half a second.
    LoopbackServer server(0.5);
    const int port = server.HttpPort();
    // The server is gone once its lifetime is over: connections are refused.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    std::string answer = PlainGet(port, "/");
    // Polls every 50 ms until a connection is refused (an empty answer) or 90 s have passed.
    while (!answer.empty() && std::chrono::steady_clock::now() < deadline) {
        usleep(50000);
        answer = PlainGet(port, "/");
    }
    EXPECT_TRUE(answer.empty());
}

}  // namespace
