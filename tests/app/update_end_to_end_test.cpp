// Plakato and Brisko2 as a user meets them: a portable installation of both
// in a folder of the test, the update page on the loopback server, the offer
// answered with a real click on a display of the test's own. Plakato closes,
// and Brisko2 puts the new Plakato in place and starts it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "servers/loopback_server.h"
#include "tests/platform/files/temp_folder.h"
#include "tests/support/private_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testservers::Reply;

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
}

// What `command` writes to its standard output.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[256];
        for (size_t got = 0; (got = fread(buffer, 1, sizeof buffer, out)) > 0;) {
            text.append(buffer, got);
        }
        pclose(out);
    }
    return text;
}

// The value of NAME in xdotool's "--shell" output; empty when it is not there.
std::string ShellValue(const std::string& text, const std::string& name) {
    const std::string key = "\n" + name + "=";
    const std::size_t at = ("\n" + text).find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size() - 1;
    return text.substr(start, text.find('\n', start) - start);
}

// A generous deadline for each wait: a loaded machine is slow, not wrong.
constexpr std::chrono::seconds kDeadline{90};

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds deadline = kDeadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(UpdateEndToEnd, YesHandsOverAndBrisko2ReplacesPlakato) {
    if (!test_support::PrivateDisplay::Get()) {
        GTEST_SKIP() << "no display";
    }
    testing_support::TempFolder root;
    const fs::path app = fs::path(root.native()) / "app";
    const fs::path tmp = fs::path(root.native()) / "tmp";
    fs::create_directories(app);
    fs::create_directories(tmp);
    for (const char* name : {"Plakato", "Brisko2", "Defaults.dat"}) {
        fs::copy_file(fs::path(PLAKATO_BIN_DIR) / name, app / name);
    }
    // The version that ran last is this one: only the offer can show.
    std::ofstream(app / "Plakato.cfg", std::ios::binary)
        << "[Options]\r\nxPos = 0\r\nyPos = 0\r\nReloadOnStartup = 0\r\n"
           "[Settings]\r\nLastRanVersion = 300\r\n";
    const std::string marker = (app / "marker").string();

    testservers::LoopbackServer server;
    server.SetRoutes({
        {"/plakato",
         {Reply(
             200,
             "<meta name=\"version\" content=\"3.01\"><meta name=\"brisko\" content=\"2.02\">")}},
        {"/plakato/autoupdate/autoupdate.script",
         {Reply(200,
                "#replace:\"Plakato\" \"%AppFolder%/Plakato\" #301\r\n"
                "#replace:\"Older\" \"%AppFolder%/Older\" #300\r\n")}},
        // A program that notes "started" and its user in the marker.
        {"/plakato/autoupdate/Plakato",
         {Reply(200, Read(STANDIN_PRODUCT) + "\nSTANDIN started " + marker + "\n")}},
        {"/plakato/autoupdate/Older", {Reply(200, "must not come")}},
    });
    server.ExportHookEnvironment();
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("HOME", root.native().c_str(), 1);
    setenv("PLAKATO_TEST_BOX_LOG", (fs::path(root.native()) / "boxes").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);

    const std::string program = (app / "Plakato").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
    const std::string pidText = std::to_string(pid);

    // The offer: the main window and the box above it. The box spans the
    // 1280 x 1024 screen, 211 high in its middle; "Yes" is 165 x 39, 205
    // left of the centre and 133 below the box's top.
    auto windows = [&] {
        std::istringstream ids(Output("xdotool search --onlyvisible --pid " + pidText));
        return std::vector<std::string>(std::istream_iterator<std::string>(ids), {});
    };
    // The box is shown where the click goes: one of Plakato's windows, of
    // the box's size, holding that point.
    auto boxUnderYes = [&] {
        for (const std::string& window : windows()) {
            const std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
            const int top = std::atoi(ShellValue(geometry, "Y").c_str());
            if (ShellValue(geometry, "X") == "0" && ShellValue(geometry, "WIDTH") == "1280" &&
                ShellValue(geometry, "HEIGHT") == "211" && top <= 560 && 560 < top + 211) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return windows().size() >= 2 && boxUnderYes(); }))
        << "no offer under the pointer";
    const double yes = Now();
    int status = -1;
    auto ended = [&] { return waitpid(pid, &status, WNOHANG) == pid; };
    // A click that came before the box took input is clicked again while the
    // box is still there.
    bool done = false;
    for (auto end = std::chrono::steady_clock::now() + kDeadline;
         !done && std::chrono::steady_clock::now() < end;) {
        if (boxUnderYes()) {
            ASSERT_TRUE(test_support::PrivateDisplay::Run(
                {"xdotool", "mousemove", "517", "560", "click", "1"}));
        }
        done = WaitFor(ended, std::chrono::seconds(10));
    }
    ASSERT_TRUE(done) << "Plakato did not close after Yes";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The settings were written at the end (UTF-16, ours was 8-bit).
    EXPECT_EQ(Read(app / "Plakato.cfg").substr(0, 2), "\xFF\xFE");

    ASSERT_TRUE(
        WaitFor([&] { return Read(marker) == "started " + std::to_string(geteuid()) + "\n"; }));
    EXPECT_EQ(Read(app / "Older"), "<missing>");
    double scriptTime = 0;
    for (const auto& request : server.Requests()) {
        if (request.Path() == "/plakato/autoupdate/autoupdate.script") {
            scriptTime = request.time;
        }
    }
    EXPECT_GE(scriptTime - yes, 1.9);
    EXPECT_EQ(Read(root.native() + "/boxes"), "<missing>");
    for (const char* name : {"TMPDIR", "PLAKATO_TEST_BOX_LOG"}) {
        unsetenv(name);
    }
}

}  // namespace
