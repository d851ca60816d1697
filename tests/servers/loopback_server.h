// Test fixture: the loopback HTTP and HTTPS server (loopback_server.py) in a
// private folder, with its routes, its ports, its certificate and the log of
// the requests it got. Link the CMake target `loopback_server`.
//
//   LoopbackServer server;
//   server.SetRoutes({{"/file", {Reply(200, "data")}}});
//   server.ExportHookEnvironment();   // the built-in host names now reach it
//   ... request "https://" + host + "/file" ...
//   server.Requests()[0].Header("User-Agent")
#pragma once

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/site_settings.h"

extern char** environ;

namespace testservers {

struct Response {
    int status = 200;
    // Bytes of the body (each char one byte), sent `repeat` times over.
    std::string body;
    int repeat = 1;
    std::vector<std::pair<std::string, std::string>> headers;
    double delaySeconds = 0;
    // Send only this many body bytes, then close the connection.
    std::optional<long long> truncate;
    // "length" (a Content-Length), "close" (no length: the body ends when
    // the connection closes) or "chunked".
    std::string framing = "length";
    // Send the body this many bytes at a time, pausing after each piece.
    int dripBytes = 0;
    double dripPauseSeconds = 0;

    Response Repeated(int times) const {
        return With([&](Response& r) { r.repeat = times; });
    }
    Response WithHeader(std::string name, std::string value) const {
        return With([&](Response& r) { r.headers.emplace_back(name, value); });
    }
    Response Delayed(double seconds) const {
        return With([&](Response& r) { r.delaySeconds = seconds; });
    }
    Response TruncatedAt(long long bytes) const {
        return With([&](Response& r) { r.truncate = bytes; });
    }
    Response Framed(std::string how) const {
        return With([&](Response& r) { r.framing = how; });
    }
    Response Dripped(int bytes, double pauseSeconds) const {
        return With([&](Response& r) {
            r.dripBytes = bytes;
            r.dripPauseSeconds = pauseSeconds;
        });
    }

  private:
    template <typename Change>
    Response With(Change change) const {
        Response copy = *this;
        change(copy);
        return copy;
    }
};

// Reply(404, "missing").WithHeader("X", "1")
inline Response Reply(int status, std::string body = {}) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// A path answers its requests with its responses in turn; the last repeats.
using Routes = std::map<std::string, std::vector<Response>>;

struct LoggedRequest {
    double time = 0;          // seconds since the epoch
    std::string scheme;       // "https" or "http"
    std::string requestLine;  // "GET /file HTTP/1.1"
    std::vector<std::string> headerLines;

    // The value of the first header of that name (compared without case),
    // nullopt when there is none.
    std::optional<std::string> Header(const std::string& name) const {
        for (const std::string& line : headerLines) {
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos || colon != name.size()) {
                continue;
            }
            bool same = true;
            for (std::size_t i = 0; i < colon && same; ++i) {
                same = std::tolower(static_cast<unsigned char>(line[i])) ==
                       std::tolower(static_cast<unsigned char>(name[i]));
            }
            if (same) {
                std::size_t start = colon + 1;
                while (start < line.size() && line[start] == ' ') {
                    ++start;
                }
                return line.substr(start);
            }
        }
        return std::nullopt;
    }

    std::string Path() const {
        const std::size_t first = requestLine.find(' ');
        const std::size_t last = requestLine.rfind(' ');
        if (first == std::string::npos || last <= first) {
            return {};
        }
        return requestLine.substr(first + 1, last - first - 1);
    }
};

class LoopbackServer {
  public:
    // Starts the server and waits until it listens. Throws when it does not.
    // Its certificate names the built-in host names unless `names` says
    // otherwise. The lifetime only ends a server left behind by a test
    // that hung; it ends anyway with the process that started it.
    explicit LoopbackServer(double lifetimeSeconds = 900,
                            std::vector<std::string> names = BuiltInHostNames()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "loopback.XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("loopback server: cannot make a folder");
        }
        dir_ = pattern;
        std::vector<std::string> args = {
            LOOPBACK_SERVER_PYTHON, LOOPBACK_SERVER_SCRIPT, "--dir",
            dir_.string(),          "--lifetime",           std::to_string(lifetimeSeconds)};
        for (const std::string& name : names) {
            args.push_back("--name");
            args.push_back(name);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            throw std::runtime_error("loopback server: cannot start python3");
        }
        ReadPorts();
    }

    ~LoopbackServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int HttpsPort() const { return httpsPort_; }
    int HttpPort() const { return httpPort_; }
    // The server's self-signed certificate; trusting it trusts the server.
    std::filesystem::path CaFile() const { return dir_ / "cert.pem"; }
    std::filesystem::path Dir() const { return dir_; }
    // The server's process, e.g. for what it costs.
    pid_t Pid() const { return pid_; }

    // Replaces the whole route table; every response list starts anew.
    void SetRoutes(const Routes& routes) const {
        std::ostringstream json;
        json << "{";
        const char* separator = "";
        for (const auto& [path, responses] : routes) {
            json << separator << Quote(path) << ": [";
            separator = ", ";
            const char* inner = "";
            for (const Response& r : responses) {
                json << inner << "{\"status\": " << r.status << ", \"body\": " << Quote(r.body)
                     << ", \"repeat\": " << r.repeat << ", \"delay\": " << r.delaySeconds;
                if (r.truncate) {
                    json << ", \"truncate\": " << *r.truncate;
                }
                json << ", \"framing\": " << Quote(r.framing);
                if (r.dripBytes > 0) {
                    json << ", \"drip\": [" << r.dripBytes << ", " << r.dripPauseSeconds << "]";
                }
                json << ", \"headers\": {";
                const char* h = "";
                for (const auto& [name, value] : r.headers) {
                    json << h << Quote(name) << ": " << Quote(value);
                    h = ", ";
                }
                json << "}}";
                inner = ", ";
            }
            json << "]";
        }
        json << "}";
        const std::filesystem::path temp = dir_ / "routes.json.tmp";
        {
            std::ofstream out(temp, std::ios::binary);
            out << json.str();
            if (!out.flush()) {
                throw std::runtime_error("loopback server: cannot write the routes");
            }
        }
        std::filesystem::rename(temp, dir_ / "routes.json");
    }

    // Every request so far, in the order they arrived.
    std::vector<LoggedRequest> Requests() const {
        std::vector<LoggedRequest> requests;
        std::ifstream in(dir_ / "requests.log", std::ios::binary);
        std::string line;
        LoggedRequest* current = nullptr;
        while (std::getline(in, line)) {
            if (!current) {
                std::istringstream first(line);
                LoggedRequest request;
                first >> request.time >> request.scheme;
                std::getline(first >> std::ws, request.requestLine);
                requests.push_back(std::move(request));
                current = &requests.back();
            } else if (line.empty()) {
                current = nullptr;
            } else {
                current->headerLines.push_back(line);
            }
        }
        return requests;
    }

    // The request lines ("GET /file HTTP/1.1") the server has begun to
    // answer, in that order: after a response's delay, before its first
    // byte. A request that was logged but is not here got no answer.
    std::vector<std::string> Answers() const {
        std::vector<std::string> answers;
        std::ifstream in(dir_ / "answers.log", std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t space = line.find(' ');
            if (space != std::string::npos) {
                answers.push_back(line.substr(space + 1));
            }
        }
        return answers;
    }

    // Points the HTTP client's test hooks of this process (and the programs
    // it starts) at this server: the built-in host names reach it, and its
    // certificate is trusted unless `trustCertificate` is false.
    void ExportHookEnvironment(bool trustCertificate = true) const {
        setenv("PLAKATO_TEST_HTTPS_PORT", std::to_string(httpsPort_).c_str(), 1);
        setenv("PLAKATO_TEST_HTTP_PORT", std::to_string(httpPort_).c_str(), 1);
        if (trustCertificate) {
            setenv("PLAKATO_TEST_CA_FILE", CaFile().c_str(), 1);
        } else {
            unsetenv("PLAKATO_TEST_CA_FILE");
        }
    }

    static void ClearHookEnvironment() {
        unsetenv("PLAKATO_TEST_HTTPS_PORT");
        unsetenv("PLAKATO_TEST_HTTP_PORT");
        unsetenv("PLAKATO_TEST_CA_FILE");
    }

    static std::vector<std::string> BuiltInHostNames() {
        return {std::begin(platform::kBuiltInHosts), std::end(platform::kBuiltInHosts)};
    }

  private:
    void ReadPorts() {
        // python3 and openssl start slowly on a loaded machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(dir_ / "ports");
            std::string scheme;
            int port = 0;
            while (in >> scheme >> port) {
                (scheme == "https" ? httpsPort_ : httpPort_) = port;
            }
            if (httpsPort_ > 0 && httpPort_ > 0) {
                return;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("loopback server: ended before it listened");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("loopback server: no ports after 90 s");
    }

    // A JSON string of bytes, each byte one character (as the server reads
    // bodies back as ISO 8859-1).
    static std::string Quote(const std::string& bytes) {
        std::string out = "\"";
        for (const unsigned char c : bytes) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            }
        }
        return out + "\"";
    }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int httpsPort_ = 0;
    int httpPort_ = 0;
};

}  // namespace testservers
