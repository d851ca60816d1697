// Runs of the real Brisko2 executable in an installation folder of its own,
// beside a stand-in product that notes each start in a marker file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"
#include "servers/loopback_server.h"
#include "test_folder.h"
#include "updater/command_line.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testservers::Reply;

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A stand-in product: notes its label and user in the marker when started.
std::string StandIn(const std::string& label, const std::string& marker) {
    return "#!/bin/sh\necho \"" + label + " $(id -u)\" >> " + marker + "\n";
}

class Brisko2Test : public ::testing::Test {
  protected:
    void SetUp() override {
        app_ = fs::canonical(root_.path()) / "app";
        fs::create_directories(app_);
        fs::create_directories(root_.path() / "tmp");
        fs::copy_file(PLAKATO_BIN_DIR "/Brisko2", app_ / "Brisko2");
        marker_ = (app_ / "marker").string();
        server_.ExportHookEnvironment();
        setenv("TMPDIR", (root_.path() / "tmp").c_str(), 1);
        setenv("PLAKATO_TEST_BOX_LOG", (root_.path() / "boxes").c_str(), 1);
        setenv("PLAKATO_TEST_BOX_ANSWERS", "", 1);
    }
    void TearDown() override {
        if (descendants_ >= 0)
            close(descendants_);
        testservers::LoopbackServer::ClearHookEnvironment();
        for (const char* name :
             {"TMPDIR", "PLAKATO_TEST_BOX_LOG", "PLAKATO_TEST_BOX_ANSWERS", "PKEXEC_UID"}) {
            unsetenv(name);
        }
    }

    void Product(const std::string& name, const std::string& label) {
        AppFile(name, StandIn(label, marker_), 0755);
    }
    void AppFile(const std::string& name, const std::string& bytes, int mode = 0644) {
        root_.Write("app/" + name, bytes);
        chmod((app_ / name).c_str(), static_cast<mode_t>(mode));
    }
    std::string App(const std::string& name) const { return root_.Read("app/" + name); }

    pid_t Start(const std::vector<std::string>& arguments) {
        std::vector<std::string> args = {(app_ / "Brisko2").string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        started_ = Now();
        // Brisko2 and every program it starts hold the pipe's write end, so
        // its read end ends only when all of them have ended.
        int ends[2] = {-1, -1};
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], kDescendantsFd);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (descendants_ >= 0)
            close(descendants_);
        descendants_ = ends[0];
        return pid;
    }
    // Waits until the last Brisko2 started and everything it started have
    // ended; false when they still run after `seconds`.
    bool AllStartedProgramsEnded(int seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        char buffer[64];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{descendants_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0 && read(descendants_, buffer, sizeof buffer) == 0)
                return true;
        }
        return false;
    }

    // Runs Brisko2 to its end and returns its exit status.
    int Run(const std::vector<std::string>& arguments, const std::string& answers = "") {
        setenv("PLAKATO_TEST_BOX_ANSWERS", answers.c_str(), 1);
        pid_t pid = Start(arguments);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The marker's lines once the relaunched product has written `lines` of
    // them (or what is there after a while).
    std::string Marker(int lines = 1) const {
        for (int i = 0; i < 200; ++i) {
            std::string text = root_.Read("app/marker");
            if (text != "<missing>" && std::count(text.begin(), text.end(), '\n') >= lines) {
                return text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return root_.Read("app/marker");
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> lines;
        std::string text = root_.Read("boxes");
        std::istringstream in(text == "<missing>" ? "" : text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string Host() const { return platform::ToUtf8(UpdateServerHost); }
    std::string Uid() const { return std::to_string(geteuid()); }

    TestFolder root_;
    fs::path app_;
    std::string marker_;
    testservers::LoopbackServer server_;
    double started_ = 0;
    static constexpr int kDescendantsFd = 100;
    int descendants_ = -1;
};

TEST_F(Brisko2Test, UpdateAppliesTheScriptAfterTwoSecondsAndRelaunches) {
    Product("Plakato", "old");
    AppFile("a", "a");
    AppFile("c", "c");
    AppFile("d", "d");
    AppFile("old-only", "kept");
    server_.SetRoutes({
        {"/plakato/autoupdate/autoupdate.script",
         {Reply(200,
                "#whatsnew:\"New covers\"\r\n"
                "#rename:\"%AppFolder%/a\" \"%AppFolder%/a.renamed\" #301\r\n"
                "#copy:\"c\" \"c.copy\"\n"
                "#delete:\"%AppFolder%/d\"\r\n"
                "#delete:\"old-only\" #300\r\n"
                "#replace:\"Plakato\" \"%AppFolder%/Plakato\" #301\r\n")}},
        {"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker_))}},
    });
    EXPECT_EQ(Run({"/do-some-magic#300"}), 0);

    EXPECT_EQ(App("a.renamed"), "a");
    EXPECT_EQ(App("c.copy"), "c");
    EXPECT_EQ(App("d"), "<missing>");
    EXPECT_EQ(App("old-only"), "kept");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Marker(), "new " + Uid() + "\n");
    std::vector<testservers::LoggedRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Path(), "/plakato/autoupdate/autoupdate.script");
    EXPECT_GE(requests[0].time - started_, 1.99);
    EXPECT_EQ(requests[0].Header("User-Agent").value_or(""), "IE8/1.0");
    EXPECT_EQ(root_.Read("tmp/autoupdate.script").substr(0, 10), "#whatsnew:");
}

TEST_F(Brisko2Test, ReplaceBoxesAnswerRetryIgnoreAbort) {
    Product("Plakato", "old");
    AppFile("b", "old b");
    AppFile("d", "d");
    server_.SetRoutes({
        {"/plakato/autoupdate/autoupdate.script",
         {Reply(200,
                "#replace:\"a\" \"a\"\r\n#replace:\"b\" \"b\"\r\n#replace:\"c\" \"c\"\r\n"
                "#delete:\"d\"\r\n")}},
        {"/plakato/autoupdate/a", {Reply(500), Reply(200, "new a")}},
        {"/plakato/autoupdate/b", {Reply(404)}},
        {"/plakato/autoupdate/c", {Reply(200, "c").Repeated(10000).TruncatedAt(10)}},
    });
    EXPECT_EQ(Run({"/do-some-magic"}, "retry,ignore,abort"), 0);
    EXPECT_EQ(App("a"), "new a");
    EXPECT_EQ(App("b"), "old b");
    EXPECT_EQ(App("c"), "<missing>");
    EXPECT_EQ(App("d"), "d");
    std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], Host() + "/plakato/autoupdate/a\\n\\rHTTP error: 500");
    EXPECT_EQ(boxes[1], Host() + "/plakato/autoupdate/b\\n\\rHTTP error: 404");
    EXPECT_FALSE(boxes[2].empty());
    EXPECT_EQ(Marker(), "old " + Uid() + "\n");
}

TEST_F(Brisko2Test, AFailedScriptDownloadNeverUsesAnOldCopy) {
    Product("Plakato", "old");
    AppFile("d", "d");
    root_.Write("tmp/autoupdate.script", "#delete:\"d\"\r\n");
    server_.SetRoutes({});
    EXPECT_EQ(Run({"/do-some-magic"}), 0);
    EXPECT_EQ(App("d"), "d");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Unable to download update script. Aborting..."});
    EXPECT_EQ(Marker(), "old " + Uid() + "\n");
}

TEST_F(Brisko2Test, MediaInformationIsFetchedWithoutARelaunch) {
    Product("Talvik", "talvik");
    server_.SetRoutes({
        {"/autoupdate/autoupdate.script",
         {Reply(200, "#mediainfo64:\"mi64\" \"mi64\"\r\n#mediainfo32:\"mi32\" \"mi32\"\r\n")}},
        {"/autoupdate/mi64", {Reply(200, "64")}},
        {"/autoupdate/mi32", {Reply(200, "32")}},
    });
    EXPECT_EQ(Run({"/download-media-info"}), 0);
    const bool wide = IsSystem64Bit();
    EXPECT_EQ(App("mi64"), wide ? "64" : "<missing>");
    EXPECT_EQ(App("mi32"), wide ? "<missing>" : "32");
    ASSERT_TRUE(AllStartedProgramsEnded());
    EXPECT_EQ(App("marker"), "<missing>");
}

TEST_F(Brisko2Test, RestartOnlyRelaunchesAndPlakatoWinsOverTalvik) {
    Product("Plakato", "plakato");
    Product("Talvik", "talvik");
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(Marker(), "plakato " + Uid() + "\n");
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(Brisko2Test, HotfixKeepsTheOldExecutableAsBackup) {
    Product("Plakato", "old");
    AppFile("Plakato.prev", "older");
    server_.SetRoutes({{"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker_))}}});
    EXPECT_EQ(Run({"/hotfix"}), 0);
    EXPECT_EQ(Marker(), "new " + Uid() + "\n");
    EXPECT_EQ(App("Plakato.prev"), StandIn("old", marker_));
    EXPECT_EQ(fs::status(app_ / "Plakato").permissions(), fs::perms(0755));
}

TEST_F(Brisko2Test, AFailedHotfixLeavesTheExecutableInPlace) {
    Product("Talvik", "old");
    AppFile("Talvik.prev", "older");
    server_.SetRoutes({{"/autoupdate/Talvik", {Reply(200, "x").Repeated(1000).TruncatedAt(10)}}});
    EXPECT_EQ(Run({"/HOTFIX"}), 0);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{Host() + "/autoupdate/Talvik\\n\\rHTTP error: 999"});
    EXPECT_EQ(App("Talvik"), StandIn("old", marker_));
    EXPECT_EQ(App("Talvik.prev"), "<missing>");
    EXPECT_EQ(Marker(), "old " + Uid() + "\n");
}

TEST_F(Brisko2Test, AHotfixWithoutABackupLeavesTheExecutableAlone) {
    Product("Plakato", "old");
    // A backup name that cannot be cleared keeps the backup from being made.
    AppFile("Plakato.prev/inside", "x");
    server_.SetRoutes({{"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker_))}}});
    EXPECT_EQ(Run({"/hotfix"}), 0);
    std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("Unable to keep " + (app_ / "Plakato.prev").string()))
        << boxes[0];
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(Marker(), "old " + Uid() + "\n");
}

TEST_F(Brisko2Test, RestoreSwapsAndAFailingStepChangesNothing) {
    Product("Plakato", "current");
    Product("Plakato.prev", "previous");
    EXPECT_EQ(Run({"/restore-previous-version"}), 0);
    EXPECT_EQ(Marker(), "previous " + Uid() + "\n");
    EXPECT_EQ(App("Plakato.prev"), StandIn("current", marker_));

    // A name left in the way stops the swap before anything moved.
    AppFile("Plakato.prev2", "in the way");
    EXPECT_EQ(Run({"/restore-previous-version"}), 0);
    EXPECT_EQ(Marker(2), "previous " + Uid() + "\nprevious " + Uid() + "\n");
    EXPECT_EQ(App("Plakato"), StandIn("previous", marker_));
    EXPECT_EQ(App("Plakato.prev"), StandIn("current", marker_));
    EXPECT_EQ(App("Plakato.prev2"), "in the way");
}

TEST_F(Brisko2Test, UnderPkexecTheProductRunsAsTheAskingUser) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    chmod(root_.path().c_str(), 0755);
    chmod(app_.c_str(), 0777);
    Product("Plakato", "plakato");
    setenv("PKEXEC_UID", "65534", 1);
    EXPECT_EQ(Run({"/restart"}), 0);
    EXPECT_EQ(Marker(), "plakato 65534\n");
}

TEST_F(Brisko2Test, AKillDuringAReplacementLeavesTheOldFileWhole) {
    Product("Plakato", "old");
    server_.SetRoutes({
        {"/plakato/autoupdate/autoupdate.script", {Reply(200, "#replace:\"big\" \"Plakato\"\r\n")}},
        {"/plakato/autoupdate/big", {Reply(200, "0123456789").Repeated(1000000).Delayed(30)}},
    });
    setenv("PLAKATO_TEST_BOX_ANSWERS", "", 1);
    pid_t pid = Start({"/do-some-magic"});
    bool downloading = false;
    for (int i = 0; i < 400 && !downloading; ++i) {
        for (const testservers::LoggedRequest& request : server_.Requests()) {
            downloading = downloading || request.Path() == "/plakato/autoupdate/big";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(downloading);
    kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(App("Plakato"), StandIn("old", marker_));
    EXPECT_EQ(fs::status(app_ / "Plakato").permissions(), fs::perms(0755));
}

}  // namespace
