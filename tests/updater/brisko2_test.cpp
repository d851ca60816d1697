// Runs of the real Brisko2 executable in an installation folder of its own,
// beside a stand-in product that notes each start in a marker file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "platform/files/update_journal.h"
#include "platform/files/update_lock.h"
#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"
#include "servers/loopback_server.h"
#include "test_folder.h"
#include "updater/command_line.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testservers::Reply;
using testservers::Response;

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stand-in product, a real program: notes its label and user in the
// marker when started.
std::string StandIn(const std::string& label, const std::string& marker) {
    static const std::string program = FileBytes(STANDIN_PRODUCT);
    return program + "\nSTANDIN " + label + " " + marker + "\n";
}

// Where the programs a test starts hold the write end of its watching pipe.
constexpr int kDescendantsFd = 100;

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
        // Only the test of the pause waits for it.
        setenv("PLAKATO_TEST_WAIT_MS", "0", 1);
    }
    void TearDown() override {
        if (descendants_ >= 0)
            close(descendants_);
        testservers::LoopbackServer::ClearHookEnvironment();
        for (const char* name :
             {"TMPDIR", "PLAKATO_TEST_BOX_LOG", "PLAKATO_TEST_BOX_ANSWERS", "PKEXEC_UID",
              "PLAKATO_TEST_WAIT_MS", "PLAKATO_TEST_STOP_AT", "PLAKATO_TEST_NO_EXCHANGE",
              "PLAKATO_TEST_DOWNLOAD_DEADLINE_MS", "PLAKATO_TEST_FAIL_PATH",
              "PLAKATO_TEST_DOWNLOAD_ROOM", "PLAKATO_TEST_FAIL_COMMIT"}) {
            unsetenv(name);
        }
    }

    // A fresh installation holding only Brisko2, an empty temp folder and no
    // boxes or marker yet.
    void Reinstall() {
        // A product the last run started may still be about to note itself.
        if (descendants_ >= 0) {
            EXPECT_TRUE(AllStartedProgramsEnded());
        }
        fs::remove_all(app_);
        fs::remove_all(root_.path() / "tmp");
        fs::remove(root_.path() / "boxes");
        fs::create_directories(app_);
        fs::create_directories(root_.path() / "tmp");
        fs::copy_file(PLAKATO_BIN_DIR "/Brisko2", app_ / "Brisko2");
    }
    // Every file below the installation but the marker, with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(app_)) {
            const std::string name = fs::relative(entry.path(), app_).string();
            if (name != "marker") {
                files[name] = entry.is_directory() ? "<folder>" : FileBytes(entry.path());
            }
        }
        return files;
    }
    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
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
    // ended; false when they still run after `seconds`, a deadline far beyond
    // what they need on an idle machine.
    bool AllStartedProgramsEnded(int seconds = 90) {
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
    // The marker once the last Brisko2 started and every program it started
    // have ended: then the relaunched product has written its line.
    std::string Marker() {
        EXPECT_TRUE(AllStartedProgramsEnded());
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
    int descendants_ = -1;
};

TEST_F(Brisko2Test, UpdateAppliesTheScriptAfterTwoSecondsAndRelaunches) {
    unsetenv("PLAKATO_TEST_WAIT_MS");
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
    // One connection for the whole run.
    EXPECT_EQ(requests[1].Header("X-Loopback-Peer"), requests[0].Header("X-Loopback-Peer"));
    // The script went with its private folder.
    EXPECT_TRUE(Names(root_.path() / "tmp").empty());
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
    // Abort takes back the line that had worked too.
    EXPECT_EQ(App("a"), "<missing>");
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

// The backup a file of its own, or a second name of the executable as a
// hotfix stopped before its replacement leaves it.
TEST_F(Brisko2Test, HotfixKeepsTheOldExecutableAsBackup) {
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "a second name" : "a file of its own");
        Reinstall();
        Product("Plakato", "old");
        if (secondName) {
            fs::create_hard_link(app_ / "Plakato", app_ / "Plakato.prev");
        } else {
            AppFile("Plakato.prev", "older");
        }
        server_.SetRoutes({{"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker_))}}});
        EXPECT_EQ(Run({"/hotfix"}), 0);
        EXPECT_EQ(Marker(), "new " + Uid() + "\n");
        EXPECT_EQ(App("Plakato.prev"), StandIn("old", marker_));
        EXPECT_EQ(fs::status(app_ / "Plakato").permissions(), fs::perms(0755));
        EXPECT_EQ(Names(app_),
                  (std::vector<std::string>{"Brisko2", "Plakato", "Plakato.prev", "marker"}));
    }
}

TEST_F(Brisko2Test, AFailedHotfixLeavesTheExecutableInPlace) {
    Product("Talvik", "old");
    AppFile("Talvik.prev", "older");
    server_.SetRoutes({{"/autoupdate/Talvik", {Reply(200, "x").Repeated(1000).TruncatedAt(10)}}});
    EXPECT_EQ(Run({"/HOTFIX"}), 0);
    // The box says why the transfer broke off.
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{Host() + "/autoupdate/Talvik\\n\\rtransfer closed with "
                                                "990 bytes remaining to read"});
    EXPECT_EQ(App("Talvik"), StandIn("old", marker_));
    EXPECT_EQ(App("Talvik.prev"), "older");
    EXPECT_EQ(Marker(), "old " + Uid() + "\n");
    EXPECT_EQ(Names(app_),
              (std::vector<std::string>{"Brisko2", "Talvik", "Talvik.prev", "marker"}));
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
    EXPECT_EQ(Marker(), "old " + Uid() + "\n");
    EXPECT_EQ(App("Plakato.prev/inside"), "x");
    EXPECT_EQ(Names(app_),
              (std::vector<std::string>{"Brisko2", "Plakato", "Plakato.prev", "marker"}));
}

TEST_F(Brisko2Test, RestoreSwapsBackAndForthAndAForeignNameDoesNotBlockIt) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "with RENAME_EXCHANGE" : "without RENAME_EXCHANGE");
        Reinstall();
        if (!exchange) {
            setenv("PLAKATO_TEST_NO_EXCHANGE", "1", 1);
        }
        Product("Plakato", "current");
        Product("Plakato.prev", "previous");
        EXPECT_EQ(Run({"/restore-previous-version"}), 0);
        EXPECT_EQ(Marker(), "previous " + Uid() + "\n");
        EXPECT_EQ(App("Plakato.prev"), StandIn("current", marker_));

        AppFile("Plakato.prev2", "in the way");
        EXPECT_EQ(Run({"/restore-previous-version"}), 0);
        EXPECT_EQ(Marker(), "previous " + Uid() + "\ncurrent " + Uid() + "\n");
        EXPECT_EQ(App("Plakato"), StandIn("current", marker_));
        EXPECT_EQ(App("Plakato.prev"), StandIn("previous", marker_));
        EXPECT_EQ(App("Plakato.prev2"), "in the way");
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Names(app_), (std::vector<std::string>{"Brisko2", "Plakato", "Plakato.prev",
                                                         "Plakato.prev2", "marker"}));
        unsetenv("PLAKATO_TEST_NO_EXCHANGE");
    }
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
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
         !downloading && std::chrono::steady_clock::now() < end;) {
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

    // The next start clears what the killed download left.
    EXPECT_EQ(Run({"/restart"}), 0);
    EXPECT_EQ(Marker(), "old " + Uid() + "\n");
    EXPECT_EQ(Names(app_), (std::vector<std::string>{"Brisko2", "Plakato", "marker"}));
}

// Hostile and broken servers against a whole installation: each case ends
// with the installation byte for byte as the case expects and the product
// started again.
TEST_F(Brisko2Test, AnUpdateAppliesWholeOrNotAtAll) {
    const std::string script = "/plakato/autoupdate/autoupdate.script";
    const std::string program = "/plakato/autoupdate/Plakato";
    const std::string newProgram = StandIn("new", marker_);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        testservers::Routes routes;
        // Changes from the installation before the run; "<missing>" for a
        // file that goes.
        std::map<std::string, std::string> changed;
        const char* boxStart;  // the first box begins so; "" for no box
        const char* relaunched;
    };
    const Case cases[] = {
        {"update: no length, cut",
         {"/do-some-magic"},
         {{script, {Reply(200, "#replace:\"Plakato\" \"Plakato\"\r\n")}},
          {program, {Reply(200, newProgram).Framed("close").TruncatedAt(5000)}}},
         {},
         "The server ended the transfer without saying",
         "old"},
        {"hotfix: no length, cut",
         {"/hotfix"},
         {{program, {Reply(200, newProgram).Framed("close").TruncatedAt(5000)}}},
         {},
         "",
         "old"},
        {"a cut program with a right length",
         {"/do-some-magic"},
         {{script, {Reply(200, "#replace:\"Plakato\" \"Plakato\"\r\n")}},
          {program, {Reply(200, newProgram.substr(0, 5000))}}},
         {},
         "",
         "old"},
        {"hotfix: not a program",
         {"/hotfix"},
         {{program, {Reply(200, "#!/bin/sh\necho new\n")}}},
         {},
         "",
         "old"},
        {"replace, then a 500 answered with Abort",
         {"/do-some-magic"},
         {{script,
           {Reply(200, "#replace:\"Plakato\" \"Plakato\"\r\n#replace:\"lib.so\" \"lib.so\"\r\n")}},
          {program, {Reply(200, newProgram)}},
          {"/plakato/autoupdate/lib.so", {Reply(500)}}},
         {},
         "",
         "old"},
        {"delete, then a failed replace answered with Abort",
         {"/do-some-magic"},
         {{script, {Reply(200, "#delete:\"lib.so\"\r\n#replace:\"new.dat\" \"sub/new.dat\"\r\n")}}},
         {},
         "",
         "old"},
        {"the same script, working",
         {"/do-some-magic"},
         {{script,
           {Reply(200,
                  "#replace:\"Plakato\" \"Plakato\"\r\n#replace:\"lib.so\" \"lib.so\"\r\n"
                  "#delete:\"old.dat\"\r\n#replace:\"new.dat\" \"sub/new.dat\"\r\n")}},
          {program, {Reply(200, newProgram)}},
          {"/plakato/autoupdate/lib.so", {Reply(200, "new library")}},
          {"/plakato/autoupdate/new.dat", {Reply(200, "new data").Framed("chunked")}}},
         {{"Plakato", newProgram},
          {"lib.so", "new library"},
          {"old.dat", "<missing>"},
          {"sub", "<folder>"},
          {"sub/new.dat", "new data"}},
         "",
         "new"},
        {"a script of 100 MB",
         {"/do-some-magic"},
         {{script, {Reply(200, "#delete:\"lib.so\"\r\n").Repeated(100 << 20 >> 4)}}},
         {},
         "Unable to download update script. Aborting...",
         "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reinstall();
        Product("Plakato", "old");
        AppFile("lib.so", "old library");
        AppFile("old.dat", "old data");
        std::map<std::string, std::string> expected = Snapshot();
        for (const auto& [name, bytes] : c.changed) {
            if (bytes == "<missing>") {
                expected.erase(name);
            } else {
                expected[name] = bytes;
            }
        }
        server_.SetRoutes(c.routes);
        EXPECT_EQ(Run(c.arguments, "abort"), 0);
        EXPECT_EQ(Marker(), std::string(c.relaunched) + " " + Uid() + "\n");
        EXPECT_EQ(Snapshot(), expected);
        const std::vector<std::string> boxes = Boxes();
        EXPECT_EQ(boxes.empty(), c.changed.size() > 0);
        if (!boxes.empty()) {
            EXPECT_TRUE(boxes[0].starts_with(c.boxStart)) << boxes[0];
            EXPECT_EQ(boxes.size(), 1u);
        }
        EXPECT_TRUE(Names(root_.path() / "tmp").empty());
    }
}

TEST_F(Brisko2Test, ADrippingScriptServerEndsInTheBoxAndTheProductStarts) {
    setenv("PLAKATO_TEST_DOWNLOAD_DEADLINE_MS", "1500", 1);
    Product("Plakato", "old");
    server_.SetRoutes({{"/plakato/autoupdate/autoupdate.script",
                        {Reply(200, "#delete:\"x\"\r\n").Repeated(1000).Dripped(2, 0.05)}}});
    // The whole script would take 325 s and, run, would show no box: only
    // the download's deadline ends it early with the box.
    EXPECT_EQ(Run({"/do-some-magic"}), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Unable to download update script. Aborting..."});
    EXPECT_EQ(Marker(), "old " + Uid() + "\n");
}

TEST_F(Brisko2Test, AFileAtTheOldScriptNameDoesNotBlockTheUpdate) {
    Product("Plakato", "old");
    AppFile("d", "d");
    // Another user's file or folder of that name in the shared folder.
    fs::create_directories(root_.path() / "tmp" / "autoupdate.script" / "inside");
    server_.SetRoutes(
        {{"/plakato/autoupdate/autoupdate.script", {Reply(200, "#delete:\"d\"\r\n")}}});
    EXPECT_EQ(Run({"/do-some-magic"}), 0);
    EXPECT_EQ(App("d"), "<missing>");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Names(root_.path() / "tmp"), std::vector<std::string>{"autoupdate.script"});
}

// Brisko2 stopped dead at each step of restore and hotfix; the next start
// leaves one runnable product and nothing else of the run.
TEST_F(Brisko2Test, AKillAtAnyStepLeavesOneRunnableProduct) {
    struct Case {
        const char* arguments;
        const char* stopAt;
        bool noExchange;
    };
    const Case cases[] = {
        {"/restore-previous-version", "restore-start", false},
        {"/restore-previous-version", "restore-swapped", false},
        {"/restore-previous-version", "commit-1", true},
        {"/restore-previous-version", "commit-2", true},
        {"/restore-previous-version", "commit-3", true},
        {"/restore-previous-version", "commit-4", true},
        {"/restore-previous-version", "commit-5", true},
        {"/hotfix", "hotfix-downloaded", false},
    };
    server_.SetRoutes({{"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker_))}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        Reinstall();
        Product("Plakato", "current");
        Product("Plakato.prev", "previous");
        setenv("PLAKATO_TEST_STOP_AT", c.stopAt, 1);
        if (c.noExchange) {
            setenv("PLAKATO_TEST_NO_EXCHANGE", "1", 1);
        }
        setenv("PLAKATO_TEST_BOX_ANSWERS", "", 1);
        pid_t pid = Start({c.arguments});
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        unsetenv("PLAKATO_TEST_STOP_AT");
        unsetenv("PLAKATO_TEST_NO_EXCHANGE");

        EXPECT_EQ(Run({"/restart"}), 0);
        const std::string started = Marker();
        EXPECT_TRUE(started == "current " + Uid() + "\n" || started == "previous " + Uid() + "\n" ||
                    started == "new " + Uid() + "\n")
            << started;
        // A journalled swap is undone (told once), or was finished.
        const std::vector<std::string> boxes = Boxes();
        EXPECT_LE(boxes.size(), 1u);
        const std::vector<std::string> names = Names(app_);
        EXPECT_TRUE(
            names == (std::vector<std::string>{"Brisko2", "Plakato", "Plakato.prev", "marker"}) ||
            names == (std::vector<std::string>{"Brisko2", "Plakato", "marker"}))
            << ::testing::PrintToString(names);
    }
}

TEST_F(Brisko2Test, AHalfDoneSwapOfAnEarlierRunIsResolved) {
    struct Case {
        const char* name;
        std::vector<const char*> present;  // of Plakato, Plakato.prev, Plakato.prev2
        const char* started;
    };
    const Case cases[] = {
        {"stopped after parking the executable", {"Plakato.prev", "Plakato.prev2"}, "two"},
        {"stopped before the last rename", {"Plakato", "Plakato.prev2"}, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reinstall();
        const char* labels[] = {"one", "two"};
        for (size_t i = 0; i < c.present.size(); ++i) {
            Product(c.present[i], labels[i]);
        }
        EXPECT_EQ(Run({"/restart"}), 0);
        EXPECT_EQ(Marker(), std::string(c.started) + " " + Uid() + "\n");
        EXPECT_EQ(Names(app_),
                  (std::vector<std::string>{"Brisko2", "Plakato", "Plakato.prev", "marker"}));
        // And a restore works again.
        EXPECT_EQ(Run({"/restore-previous-version"}), 0);
        EXPECT_EQ(Marker().substr(Marker().find('\n') + 1).substr(0, 3),
                  std::string(c.started) == "one" ? "two" : "one");
    }
}

// The installation before and after the five-line update the commit tests
// run.
struct FiveLineUpdate {
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
    testservers::Routes routes;
};

FiveLineUpdate MakeFiveLineUpdate(const std::string& marker) {
    FiveLineUpdate update;
    update.before = {{"Brisko2", FileBytes(PLAKATO_BIN_DIR "/Brisko2")},
                     {"Plakato", StandIn("old", marker)},
                     {"a.txt", "old a"},
                     {"b.txt", "old b"},
                     {"del.txt", "to be deleted"},
                     {"ren.txt", "renamed"}};
    update.after = update.before;
    update.after["a.txt"] = "new a";
    update.after["Plakato"] = StandIn("new", marker);
    update.after.erase("del.txt");
    update.after.erase("ren.txt");
    update.after["ren2.txt"] = "renamed";
    update.after["b.txt"] = "new b";
    update.routes = {
        {"/plakato/autoupdate/autoupdate.script",
         {Reply(200,
                "#replace:\"a.txt\" \"a.txt\"\r\n#replace:\"Plakato\" \"Plakato\"\r\n"
                "#delete:\"del.txt\"\r\n#rename:\"ren.txt\" \"ren2.txt\"\r\n"
                "#replace:\"b.txt\" \"b.txt\"\r\n")}},
        {"/plakato/autoupdate/a.txt", {Reply(200, "new a")}},
        {"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker))}},
        {"/plakato/autoupdate/b.txt", {Reply(200, "new b")}},
    };
    return update;
}

// Starts `program` with `arguments` and the test's environment plus `extra`
// ("NAME=value").
pid_t Spawn(const std::string& program, std::vector<std::string> arguments,
            const std::vector<std::string>& extra = {},
            const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env(extra);
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()), 0);
    return pid;
}

// A program started with the write end of a pipe that it and every program
// it starts hold: its read end ends when the last of them has ended.
struct Watched {
    pid_t pid = 0;
    int descendants = -1;
};

Watched SpawnWatched(const std::string& program, std::vector<std::string> arguments,
                     const std::vector<std::string>& extra) {
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], kDescendantsFd);
    const pid_t pid = Spawn(program, std::move(arguments), extra, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    return {pid, ends[0]};
}

int WaitStatus(pid_t pid) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
}

// The program's wait status, once it and all it started have ended (or a
// deadline far beyond what they need on an idle machine has passed).
int WaitForAll(Watched& watched) {
    const int status = WaitStatus(watched.pid);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    char buffer[64];
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < end) {
        pollfd p{watched.descendants, POLLIN, 0};
        ended = poll(&p, 1, 100) > 0 && read(watched.descendants, buffer, sizeof buffer) == 0;
    }
    EXPECT_TRUE(ended);
    close(watched.descendants);
    return status;
}

// An installation in `folder` as it is before `update`. The update never
// touches Brisko2: one file, `brisko2`, serves every folder.
void InstallBefore(const FiveLineUpdate& update, const fs::path& folder, const fs::path& brisko2) {
    fs::create_directories(folder);
    fs::create_hard_link(brisko2, folder / "Brisko2");
    for (const auto& [name, bytes] : update.before) {
        if (name != "Brisko2") {
            std::ofstream(folder / name, std::ios::binary) << bytes;
            chmod((folder / name).c_str(), name == "Plakato" ? 0755 : 0644);
        }
    }
}

// Every file of an installation but its marker and box log.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (name == "Brisko2") {
            files[name] = "<Brisko2>";
        } else if (name != "marker" && name != "boxes") {
            files[name] = entry.is_directory() ? "<folder>" : FileBytes(entry.path());
        }
    }
    return files;
}

// Brisko2 stopped dead after each change of a commit; then Plakato starts
// (and resolves the journal), then Brisko2: the installation is all old or
// all new, with nothing else left. Each stop has an installation of its
// own, and they all run at once.
TEST_F(Brisko2Test, AKillAtEveryStepOfTheCommitLeavesAllOldOrAllNew) {
    const FiveLineUpdate update = MakeFiveLineUpdate("marker");
    server_.SetRoutes(update.routes);
    // The commit makes 23 changes: the journal, three replacements (the
    // begin mark, a second name for the old file, the new file, the done
    // mark), the delete (the change and its mark), the rename (begin mark,
    // change, done mark), the commit mark and the removal of four old files.
    // One stop more runs through.
    constexpr int kStops = 24;
    std::vector<fs::path> folders;
    std::vector<pid_t> runs;
    for (int step = 1; step <= kStops; ++step) {
        const fs::path folder = root_.path() / ("kill" + std::to_string(step));
        InstallBefore(update, folder, app_ / "Brisko2");
        folders.push_back(folder);
        runs.push_back(Spawn((folder / "Brisko2").string(), {"/do-some-magic"},
                             {"PLAKATO_TEST_STOP_AT=commit-" + std::to_string(step),
                              "PLAKATO_TEST_BOX_LOG=" + (folder / "boxes").string()}));
    }
    std::vector<bool> killed;
    for (pid_t pid : runs) {
        const int status = WaitStatus(pid);
        killed.push_back(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // Plakato first, as a user would start it; then Brisko2.
    std::vector<pid_t> products;
    for (size_t i = 0; i < folders.size(); ++i) {
        products.push_back(killed[i] ? Spawn((folders[i] / "Plakato").string(), {}) : 0);
    }
    for (pid_t pid : products) {
        if (pid != 0) {
            const int status = WaitStatus(pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    std::vector<std::string> told;
    for (size_t i = 0; i < folders.size(); ++i) {
        told.push_back(FileBytes(folders[i] / "marker"));
        fs::remove(folders[i] / "boxes");
        fs::remove(folders[i] / "marker");
    }
    std::vector<pid_t> restarts;
    for (const fs::path& folder : folders) {
        restarts.push_back(Spawn((folder / "Brisko2").string(), {"/restart"},
                                 {"PLAKATO_TEST_BOX_LOG=" + (folder / "boxes").string()}));
    }
    for (pid_t pid : restarts) {
        EXPECT_EQ(WaitStatus(pid), 0);
    }

    int stops = 0;
    for (size_t i = 0; i < folders.size(); ++i) {
        SCOPED_TRACE("stopped after change " + std::to_string(i + 1));
        stops += killed[i] ? 1 : 0;
        std::map<std::string, std::string> now = Files(folders[i]);
        // Brisko2 stays the same file.
        EXPECT_TRUE(fs::equivalent(folders[i] / "Brisko2", app_ / "Brisko2"));
        now["Brisko2"] = update.before.at("Brisko2");
        const bool allNew = now == update.after;
        EXPECT_TRUE(allNew || now == update.before) << ::testing::PrintToString(Names(folders[i]));
        // Told once, by Plakato: Brisko2 has nothing left to tell.
        EXPECT_FALSE(fs::exists(folders[i] / "boxes"));
        if (!killed[i]) {
            EXPECT_TRUE(allNew);
            continue;
        }
        // The label is the program that ran: the new one may undo itself.
        const std::string outcome = told[i].substr(told[i].find(' ', 4) + 1);
        EXPECT_TRUE(outcome == (allNew ? "finished\n" : "undone\n")) << told[i];
        // And the product Brisko2 starts is the one in place.
        std::string started;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
             started.empty() && std::chrono::steady_clock::now() < end;) {
            started = FileBytes(folders[i] / "marker");
            std::this_thread::sleep_for(std::chrono::milliseconds(started.empty() ? 50 : 0));
        }
        EXPECT_EQ(started.substr(0, 4), allNew ? "new " : "old ");
    }
    // The journal, three replacements, a delete, a rename and the clean-up.
    EXPECT_GE(stops, 12);
    EXPECT_LT(stops, kStops);
}

// An undo interrupted in its turn, by a kill or a failing call: Brisko2's
// own after a failed rename, or Plakato's recovery after Brisko2 was killed
// at the third rename of the commit (its change 10). Then two starts,
// Plakato and Brisko2: all old every time, nothing left over, and the undo
// told once. Each interruption has an installation of its own, and
// they all run at once.
TEST_F(Brisko2Test, AnInterruptedUndoIsTakenUpAndEndsAllOld) {
    const FiveLineUpdate update = MakeFiveLineUpdate("marker");
    server_.SetRoutes(update.routes);
    // What the products note after their user, one line each: the one
    // Brisko2 starts after a box, the interrupted recovery, then Plakato.
    using Told = std::vector<std::string>;
    struct Case {
        const char* name;
        // "%d" stands for the change or call of the undo.
        std::vector<std::string> update;   // Brisko2's run of the update
        std::vector<std::string> product;  // the recovery by Plakato, if any
        // One beyond the undo's changes: the last of each case runs through.
        int calls;
        std::vector<Told> toldWhenInterrupted;
        Told toldOtherwise;
        // A kill after the undo's last change, the journal's removal, leaves
        // nothing to tell.
        Told toldWhenStoppedAtTheEnd;
    };
    const Case cases[] = {
        {"recovery stopped",
         {"PLAKATO_TEST_STOP_AT=commit-10"},
         {"PLAKATO_TEST_STOP_AT=undo-%d"},
         10,
         {{" undone"}},
         {" undone", ""},
         {""}},
        {"recovery failing",
         {"PLAKATO_TEST_STOP_AT=commit-10"},
         {"PLAKATO_TEST_FAIL_UNDO_AT=%d"},
         10,
         {{" failed", " undone"}},
         {" undone", ""},
         {}},
        {"undo stopped",
         {"PLAKATO_TEST_FAIL_PATH=ren.txt", "PLAKATO_TEST_STOP_AT=undo-%d"},
         {},
         14,
         {{" undone"}},
         {"", ""},
         {""}},
        // The product Brisko2 starts after the box takes the undo up; it has
        // the same failing call, unless fewer are left.
        {"undo failing",
         {"PLAKATO_TEST_FAIL_PATH=ren.txt", "PLAKATO_TEST_FAIL_UNDO_AT=%d"},
         {},
         14,
         {{" failed", " undone"}, {" undone", ""}},
         {"", ""},
         {}},
    };
    struct Run {
        const Case* c;
        int call;
        fs::path folder;
    };
    std::vector<Run> runs;
    for (const Case& c : cases) {
        for (int call = 1; call <= c.calls; ++call) {
            const fs::path folder =
                root_.path() / (std::to_string(runs.size()) + "-" + std::to_string(call));
            InstallBefore(update, folder, app_ / "Brisko2");
            runs.push_back({&c, call, folder});
        }
    }
    auto environment = [](const Run& run, const std::vector<std::string>& given,
                          const char* boxes) {
        std::vector<std::string> filled = {"PLAKATO_TEST_BOX_LOG=" + (run.folder / boxes).string()};
        for (std::string e : given) {
            if (const size_t at = e.find("%d"); at != std::string::npos) {
                e.replace(at, 2, std::to_string(run.call));
            }
            filled.push_back(e);
        }
        return filled;
    };
    // Starts one program in every installation `extra` gives an
    // environment for, and waits until they and all they started have ended.
    using Extra = std::optional<std::vector<std::string>>;
    auto everywhere = [&](const char* program, const std::vector<std::string>& arguments,
                          const std::function<Extra(const Run&)>& extra) {
        std::vector<Watched> started;
        for (const Run& run : runs) {
            const Extra environment = extra(run);
            started.push_back(
                environment ? SpawnWatched((run.folder / program).string(), arguments, *environment)
                            : Watched{});
        }
        std::vector<int> statuses;
        for (Watched& watched : started) {
            statuses.push_back(watched.pid == 0 ? 0 : WaitForAll(watched));
        }
        return statuses;
    };
    // Forty-eight runs download at once, slow under a sanitizer on a loaded
    // machine: each download may take ten minutes, the script too.
    const std::vector<int> updated = everywhere("Brisko2", {"/do-some-magic"}, [&](const Run& run) {
        std::vector<std::string> given = run.c->update;
        given.push_back("PLAKATO_TEST_DOWNLOAD_DEADLINE_MS=600000");
        return Extra(environment(run, given, "boxes"));
    });
    const std::vector<int> recovered = everywhere("Plakato", {}, [&](const Run& run) {
        return run.c->product.empty() ? Extra() : environment(run, run.c->product, "boxes");
    });
    // Two starts: Plakato, then Brisko2.
    everywhere("Plakato", {}, [](const Run&) { return std::vector<std::string>{}; });
    std::vector<std::string> noted;
    for (const Run& run : runs) {
        noted.push_back(FileBytes(run.folder / "marker"));
        fs::remove(run.folder / "marker");
    }
    const std::vector<int> restarted = everywhere("Brisko2", {"/restart"}, [&](const Run& run) {
        return Extra(environment(run, {}, "restart-boxes"));
    });

    // Interrupted by the case's stop or failure, rather than run through.
    std::vector<bool> interrupted;
    std::map<const Case*, int> interruptions;
    std::map<const Case*, int> lastInterrupted;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const std::string boxes = FileBytes(run.folder / "boxes");
        const bool killed = WIFSIGNALED(run.c->product.empty() ? updated[i] : recovered[i]);
        interrupted.push_back(
            killed || (run.c->product.empty()
                           ? boxes.ends_with(platform::ToUtf8(platform::kUndoUnfinished) + "\n")
                           : noted[i].find(" failed\n") != std::string::npos));
        interruptions[run.c] += interrupted[i] ? 1 : 0;
        if (interrupted[i]) {
            lastInterrupted[run.c] = run.call;
        }
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        SCOPED_TRACE(std::string(run.c->name) + " at " + std::to_string(run.call));
        std::map<std::string, std::string> now = Files(run.folder);
        EXPECT_TRUE(fs::equivalent(run.folder / "Brisko2", app_ / "Brisko2"));
        now["Brisko2"] = update.before.at("Brisko2");
        now.erase("restart-boxes");
        EXPECT_EQ(now, update.before) << ::testing::PrintToString(Names(run.folder));

        // Brisko2 stopped by the commit's stop or the undo's shows nothing;
        // one whose undo ran shows one box, the rename's failure and what
        // became of the undo.
        const std::string boxes = FileBytes(run.folder / "boxes");
        if (WIFSIGNALED(updated[i])) {
            EXPECT_EQ(WTERMSIG(updated[i]), SIGKILL);
            EXPECT_EQ(boxes, "");
        } else {
            EXPECT_TRUE(run.c->product.empty());
            EXPECT_TRUE(boxes.starts_with("Unable to rename ")) << boxes;
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
            if (!interrupted[i]) {
                EXPECT_TRUE(boxes.ends_with("The update was undone.\n")) << boxes;
            }
        }
        Told told;
        std::istringstream lines(noted[i]);
        for (std::string line; std::getline(lines, line);) {
            // "<label> <user>" and what its start did; the label is the
            // program that ran, which may be the new one undoing itself.
            const size_t user = line.find(' ');
            const size_t outcome = line.find(' ', user + 1);
            told.push_back(outcome == std::string::npos ? "" : line.substr(outcome));
        }
        std::vector<Told> expected = {run.c->toldOtherwise};
        if (interrupted[i]) {
            expected = run.c->toldWhenInterrupted;
            if (run.call == lastInterrupted[run.c] && !run.c->toldWhenStoppedAtTheEnd.empty()) {
                expected.push_back(run.c->toldWhenStoppedAtTheEnd);
            }
        }
        EXPECT_TRUE(std::find(expected.begin(), expected.end(), told) != expected.end())
            << noted[i];
        // Brisko2 has nothing left to tell, and starts the old product.
        EXPECT_EQ(restarted[i], 0);
        EXPECT_FALSE(fs::exists(run.folder / "restart-boxes"));
        EXPECT_EQ(FileBytes(run.folder / "marker"), "old " + Uid() + "\n");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(interruptions[&c], c.calls / 2);
        EXPECT_LT(interruptions[&c], c.calls);
    }
}

// Waits until `held` has come to its hold and made `holdFile`; false when it
// ended without coming there (the case had fewer changes).
bool ComesToItsHold(const Watched& held, const fs::path& holdFile) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (std::chrono::steady_clock::now() < end) {
        siginfo_t info{};
        const bool ended =
            waitid(P_PID, static_cast<id_t>(held.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == held.pid;
        if (fs::exists(holdFile)) {
            return true;
        }
        if (ended) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "neither held nor ended: " << holdFile;
    return false;
}

// A commit, its undo or a recovery, held after each of its changes while a
// second Brisko2 and Plakato start: the second Brisko2 says that an update
// is running, Plakato starts without recovering, and neither changes
// anything; the held one then ends as it would alone, all new after its
// commit, all old after an undo. Each hold has an installation of its own,
// and they all run at once.
TEST_F(Brisko2Test, WhileAnUpdateRunsASecondStartChangesNothing) {
    const FiveLineUpdate update = MakeFiveLineUpdate("marker");
    server_.SetRoutes(update.routes);
    const std::string uid = Uid();
    struct Case {
        const char* name;
        // Brisko2's update stopped dead ahead of the held run, if any.
        std::vector<std::string> ahead;
        const char* program;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        const char* step;  // the hold's name, followed by the change's number
        int changes;       // as many as the kill tests count
        // Held after every so many changes: Brisko2's own undo and its
        // recovery hold the lock as its commit and Plakato's recovery do.
        int every;
        bool allNew;
        // The held Brisko2's box, if any.
        std::string told;
        // The last line of the marker: the product Brisko2 started, or the
        // held Plakato itself.
        std::string lastNoted;
    };
    const std::string undone =
        "An update that was interrupted has been undone: the previous version is in place.\n";
    const Case cases[] = {
        {"commit", {}, "Brisko2", {"/do-some-magic"}, {}, "commit-", 23, 1, true, "", "new " + uid},
        {"undo",
         {},
         "Brisko2",
         {"/do-some-magic"},
         {"PLAKATO_TEST_FAIL_PATH=ren.txt"},
         "undo-",
         13,
         3,
         false,
         "The update was undone.\n",
         "old " + uid},
        {"Plakato's recovery",
         {"PLAKATO_TEST_STOP_AT=commit-10"},
         "Plakato",
         {},
         {},
         "undo-",
         9,
         1,
         false,
         "",
         " " + uid + " undone"},
        {"Brisko2's recovery",
         {"PLAKATO_TEST_STOP_AT=commit-10"},
         "Brisko2",
         {"/restart"},
         {},
         "undo-",
         9,
         3,
         false,
         undone,
         "old " + uid},
    };
    struct Hold {
        const Case* c;
        int change;
        fs::path folder;
        fs::path holdFile;
        fs::path secondBoxes;
        Watched held;
        bool wasHeld = false;
        std::map<std::string, std::string> whileHeld;
    };
    std::vector<Hold> holds;
    for (const Case& c : cases) {
        for (int change = 1; change <= c.changes; change += c.every) {
            const std::string name = std::to_string(holds.size());
            holds.push_back({&c,
                             change,
                             root_.path() / ("install-" + name),
                             root_.path() / ("held-" + name),
                             root_.path() / ("second-" + name),
                             Watched{},
                             false,
                             {}});
            InstallBefore(update, holds.back().folder, app_ / "Brisko2");
        }
    }
    auto boxLog = [](const Hold& hold) {
        return "PLAKATO_TEST_BOX_LOG=" + (hold.folder / "boxes").string();
    };
    std::vector<pid_t> ahead;
    for (const Hold& hold : holds) {
        std::vector<std::string> environment = hold.c->ahead;
        environment.push_back(boxLog(hold));
        ahead.push_back(hold.c->ahead.empty() ? 0
                                              : Spawn((hold.folder / "Brisko2").string(),
                                                      {"/do-some-magic"}, environment));
    }
    for (pid_t pid : ahead) {
        if (pid != 0) {
            const int status = WaitStatus(pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
    }
    for (Hold& hold : holds) {
        std::vector<std::string> environment = hold.c->environment;
        environment.push_back(boxLog(hold));
        environment.push_back("PLAKATO_TEST_HOLD_AT=" + std::string(hold.c->step) +
                              std::to_string(hold.change));
        environment.push_back("PLAKATO_TEST_HOLD_FILE=" + hold.holdFile.string());
        hold.held =
            SpawnWatched((hold.folder / hold.c->program).string(), hold.c->arguments, environment);
    }
    for (Hold& hold : holds) {
        hold.wasHeld = ComesToItsHold(hold.held, hold.holdFile);
        if (hold.wasHeld) {
            hold.whileHeld = Files(hold.folder);
        }
    }

    // The second starts, in every installation held.
    std::vector<Watched> seconds;
    for (const Hold& hold : holds) {
        seconds.push_back(hold.wasHeld
                              ? SpawnWatched((hold.folder / "Brisko2").string(), {"/do-some-magic"},
                                             {"PLAKATO_TEST_BOX_LOG=" + hold.secondBoxes.string()})
                              : Watched{});
    }
    for (size_t i = 0; i < holds.size(); ++i) {
        if (holds[i].wasHeld) {
            const int status = WaitForAll(seconds[i]);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    std::vector<pid_t> products;
    for (const Hold& hold : holds) {
        products.push_back(hold.wasHeld ? Spawn((hold.folder / "Plakato").string(), {}) : 0);
    }
    for (pid_t pid : products) {
        if (pid != 0) {
            EXPECT_EQ(WaitStatus(pid), 0);
        }
    }
    std::vector<std::map<std::string, std::string>> afterSeconds;
    for (const Hold& hold : holds) {
        afterSeconds.push_back(hold.wasHeld ? Files(hold.folder)
                                            : std::map<std::string, std::string>());
        fs::remove(hold.holdFile);
    }
    std::vector<int> statuses;
    for (Hold& hold : holds) {
        statuses.push_back(WaitForAll(hold.held));
    }

    std::map<const Case*, int> tried;
    std::map<const Case*, int> held;
    for (size_t i = 0; i < holds.size(); ++i) {
        const Hold& hold = holds[i];
        ++tried[hold.c];
        SCOPED_TRACE(std::string(hold.c->name) + " held after change " +
                     std::to_string(hold.change));
        EXPECT_TRUE(WIFEXITED(statuses[i]) && WEXITSTATUS(statuses[i]) == 0);
        std::map<std::string, std::string> now = Files(hold.folder);
        now["Brisko2"] = update.before.at("Brisko2");
        EXPECT_TRUE(now == (hold.c->allNew ? update.after : update.before))
            << ::testing::PrintToString(Names(hold.folder));
        if (!hold.wasHeld) {
            continue;
        }
        ++held[hold.c];
        EXPECT_TRUE(afterSeconds[i] == hold.whileHeld)
            << ::testing::PrintToString(Names(hold.folder));
        EXPECT_EQ(FileBytes(hold.secondBoxes),
                  "Another update is running. Try again when it has finished.\n");
        // The second Plakato noted itself without an outcome, the second
        // Brisko2 started nothing; then the held one ended.
        std::vector<std::string> noted;
        std::istringstream lines(FileBytes(hold.folder / "marker"));
        for (std::string line; std::getline(lines, line);) {
            noted.push_back(line);
        }
        EXPECT_EQ(noted.size(), 2u) << FileBytes(hold.folder / "marker");
        if (noted.size() == 2) {
            EXPECT_EQ(std::count(noted[0].begin(), noted[0].end(), ' '), 1) << noted[0];
            EXPECT_TRUE(noted[1].ends_with(hold.c->lastNoted)) << noted[1];
        }
        const std::string boxes = FileBytes(hold.folder / "boxes");
        EXPECT_TRUE(boxes.ends_with(hold.c->told)) << boxes;
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), hold.c->told.empty() ? 0 : 1)
            << boxes;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(held[&c], tried[&c] / 2);
    }
}

// Without its lock, as with a folder under the lock file's name, Brisko2
// says why and changes nothing.
TEST_F(Brisko2Test, WithoutTheLockNothingIsChanged) {
    const FiveLineUpdate update = MakeFiveLineUpdate("marker");
    server_.SetRoutes(update.routes);
    const fs::path folder = root_.path() / "install";
    InstallBefore(update, folder, app_ / "Brisko2");
    fs::create_directory(folder / platform::kUpdateLockName);
    const std::map<std::string, std::string> before = Files(folder);
    Watched brisko2 = SpawnWatched((folder / "Brisko2").string(), {"/do-some-magic"},
                                   {"PLAKATO_TEST_BOX_LOG=" + (folder / "boxes").string()});
    const int status = WaitForAll(brisko2);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Files(folder) == before) << ::testing::PrintToString(Names(folder));
    EXPECT_EQ(FileBytes(folder / "boxes"), "Unable to lock " +
                                               (folder / platform::kUpdateLockName).string() +
                                               ": Is a directory. Nothing was changed.\n");
    EXPECT_EQ(FileBytes(folder / "marker"), "old " + Uid() + "\n");
}

// One call of the commit, its undo or the choice of the old files' private
// names failing once, with EIO, ENOSPC or EROFS: each call of each kind in
// turn, counted in Brisko2's process. Then two starts, Plakato and Brisko2:
// all old or all new, nothing left over. Brisko2 shows one box naming the
// error where the failure met it (a second name for an old file that
// cannot be made gets a copy instead), none elsewhere. Each run has an
// installation of its own, and they all run at once.
TEST_F(Brisko2Test, AFailingCallOfTheCommitEndsWholeWithOneBox) {
    const FiveLineUpdate update = MakeFiveLineUpdate("marker");
    server_.SetRoutes(update.routes);
    struct Call {
        const char* name;
        int count;  // one beyond what the update makes, or more
    };
    const Call calls[] = {{"unlink", 10}, {"create", 12},   {"fsync", 16},
                          {"rename", 6},  {"renameat2", 5}, {"link", 4}};
    const char* errors[] = {"EIO", "ENOSPC", "EROFS"};
    const std::map<std::string, std::string> reasons = {{"EIO", "Input/output error"},
                                                        {"ENOSPC", "No space left on device"},
                                                        {"EROFS", "Read-only file system"}};
    struct Run {
        std::string call;
        std::string error;
        fs::path folder;
        fs::path logs;
    };
    std::vector<Run> runs;
    for (const Call& call : calls) {
        for (int n = 1; n <= call.count; ++n) {
            const std::string name = call.name + (":" + std::to_string(n));
            const fs::path folder = root_.path() / ("fail-" + std::to_string(runs.size()));
            InstallBefore(update, folder, app_ / "Brisko2");
            fs::create_directories(root_.path() / "logs" / folder.filename());
            runs.push_back(
                {name, errors[n % 3], folder, root_.path() / "logs" / folder.filename()});
        }
    }
    auto everywhere = [&](const char* program, const std::vector<std::string>& arguments,
                          const std::function<std::vector<std::string>(const Run&)>& extra) {
        std::vector<Watched> started;
        for (const Run& run : runs) {
            started.push_back(SpawnWatched((run.folder / program).string(), arguments, extra(run)));
        }
        for (Watched& watched : started) {
            EXPECT_EQ(WaitForAll(watched), 0);
        }
    };
    everywhere("Brisko2", {"/do-some-magic"}, [](const Run& run) {
        return std::vector<std::string>{"PLAKATO_TEST_FAIL_CALL=" + run.call,
                                        "PLAKATO_TEST_FAIL_ERRNO=" + run.error,
                                        "PLAKATO_TEST_FAIL_LOG=" + (run.logs / "failed").string(),
                                        "PLAKATO_TEST_BOX_LOG=" + (run.logs / "boxes").string()};
    });
    everywhere("Plakato", {}, [](const Run&) { return std::vector<std::string>{}; });
    everywhere("Brisko2", {"/restart"}, [](const Run& run) {
        return std::vector<std::string>{"PLAKATO_TEST_BOX_LOG=" +
                                        (run.logs / "restart-boxes").string()};
    });

    std::map<std::string, int> met;
    bool probeMet = false;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.call + " failing with " + run.error);
        std::map<std::string, std::string> now = Files(run.folder);
        EXPECT_TRUE(fs::equivalent(run.folder / "Brisko2", app_ / "Brisko2"));
        now["Brisko2"] = update.before.at("Brisko2");
        const bool allNew = now == update.after;
        EXPECT_TRUE(allNew || now == update.before) << ::testing::PrintToString(Names(run.folder));
        const std::string boxes = FileBytes(run.logs / "boxes");
        const bool failed = fs::exists(run.logs / "failed");
        met[run.call.substr(0, run.call.find(':'))] += failed ? 1 : 0;
        if (failed && !run.call.starts_with("link:")) {
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
            EXPECT_NE(boxes.find(reasons.at(run.error)), std::string::npos) << boxes;
        } else {
            EXPECT_EQ(boxes, "");
        }
        // The delete's private name, whose probe could not be removed.
        if (boxes.starts_with("Unable to delete " + (run.folder / "del.txt").string() + ": ")) {
            probeMet = true;
            EXPECT_FALSE(allNew);
        }
        // Brisko2's second start has nothing left to tell.
        EXPECT_FALSE(fs::exists(run.logs / "restart-boxes"))
            << FileBytes(run.logs / "restart-boxes");
    }
    EXPECT_TRUE(probeMet);
    for (const Call& call : calls) {
        EXPECT_GT(met[call.name], 0) << call.name;
        EXPECT_LT(met[call.name], call.count) << call.name;
    }
}

// Something else under the journal's name, a FIFO, a link or a folder:
// Brisko2 and Plakato start without waiting on it or following it, touch
// nothing, and Brisko2 says once that the update could not be resolved.
TEST_F(Brisko2Test, AJournalThatIsNoRegularFileIsLeftAndTold) {
    for (const std::string kind : {"fifo", "link", "folder"}) {
        SCOPED_TRACE(kind);
        Reinstall();
        Product("Plakato", "old");
        root_.Write("journal",
                    "Brisko2 update journal 2\nD\tPlakato\t.Brisko2-aside-p00000\nend\n");
        const fs::path journal = app_ / platform::kUpdateJournalName;
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(journal.c_str(), 0644), 0);
        } else if (kind == "link") {
            fs::create_symlink(root_.path() / "journal", journal);
        } else {
            fs::create_directory(journal);
        }
        const std::vector<std::string> names = Names(app_);
        Watched plakato = SpawnWatched((app_ / "Plakato").string(), {}, {});
        EXPECT_EQ(WaitForAll(plakato), 0);
        EXPECT_EQ(FileBytes(marker_), "old " + Uid() + " failed\n");
        fs::remove(marker_);
        EXPECT_EQ(Run({"/restart"}), 0);
        EXPECT_EQ(Marker(), "old " + Uid() + " failed\n");
        fs::remove(marker_);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].starts_with("An update that was interrupted could not be completed"))
            << boxes[0];
        EXPECT_EQ(Names(app_), names);
        EXPECT_EQ(App("Plakato"), StandIn("old", marker_));
        EXPECT_EQ(FileBytes(root_.path() / "journal"),
                  "Brisko2 update journal 2\nD\tPlakato\t.Brisko2-aside-p00000\nend\n");
    }
}

// A journal Brisko2 itself finds: it resolves it and says so once.
TEST_F(Brisko2Test, Brisko2ResolvesAKilledCommitAndSaysSoOnce) {
    const FiveLineUpdate update = MakeFiveLineUpdate(marker_);
    server_.SetRoutes(update.routes);
    for (const auto& [name, bytes] : update.before) {
        if (name != "Brisko2") {
            AppFile(name, bytes, name == "Plakato" ? 0755 : 0644);
        }
    }
    setenv("PLAKATO_TEST_STOP_AT", "commit-6", 1);
    pid_t pid = Start({"/do-some-magic"});
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    unsetenv("PLAKATO_TEST_STOP_AT");
    EXPECT_EQ(Run({"/restart"}), 0);
    EXPECT_EQ(Snapshot(), update.before);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"An update that was interrupted has been "
                                                 "undone: the previous version is in place."}));
    EXPECT_EQ(Run({"/restart"}), 0);
    EXPECT_EQ(Boxes().size(), 1u);
}

// A delete, rename or copy that fails for another reason than its file not
// being there takes the whole update back, with one box.
TEST_F(Brisko2Test, AFailingDeleteOrRenameUndoesTheUpdate) {
    const FiveLineUpdate update = MakeFiveLineUpdate(marker_);
    server_.SetRoutes(update.routes);
    for (const char* failing : {"del.txt", "ren.txt"}) {
        SCOPED_TRACE(failing);
        Reinstall();
        for (const auto& [name, bytes] : update.before) {
            if (name != "Brisko2") {
                AppFile(name, bytes, name == "Plakato" ? 0755 : 0644);
            }
        }
        setenv("PLAKATO_TEST_FAIL_PATH", failing, 1);
        EXPECT_EQ(Run({"/do-some-magic"}), 0);
        unsetenv("PLAKATO_TEST_FAIL_PATH");
        EXPECT_EQ(Snapshot(), update.before);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        const std::string verb = std::string(failing) == "del.txt" ? "delete" : "rename";
        EXPECT_TRUE(boxes[0].starts_with("Unable to " + verb + " " + (app_ / failing).string()))
            << boxes[0];
        EXPECT_TRUE(boxes[0].ends_with("\\n\\rThe update was undone.")) << boxes[0];
        EXPECT_EQ(Marker(), "old " + Uid() + "\n");
    }
}

// A copy that cannot be written, on a failing disk or on a file system that
// is read-only or full, takes the whole update back with one box, as a
// failing delete or rename does. The copies to a file system of their own
// go to a small one mounted inside the installation.
TEST_F(Brisko2Test, AFailingCopyUndoesTheUpdate) {
    struct Case {
        const char* folder;
        const char* failing;  // PLAKATO_TEST_FAIL_COMMIT, or mounted when null
        unsigned long flags;
        const char* reason;
    };
    // The mounted ones last: a machine that cannot mount skips them.
    const Case cases[] = {
        {"fsync", "fsync:big.dat", 0, "Input/output error"},
        {"rename", "rename:big.dat", 0, "Input/output error"},
        {"read-only", nullptr, MS_RDONLY, "Read-only file system"},
        {"full", nullptr, 0, "No space left on device"},
    };
    FiveLineUpdate update = MakeFiveLineUpdate(marker_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Reinstall();
        for (const auto& [name, bytes] : update.before) {
            if (name != "Brisko2") {
                AppFile(name, bytes, name == "Plakato" ? 0755 : 0644);
            }
        }
        // Larger than the whole file system it is copied into.
        AppFile("big.dat", std::string(128 << 10, 'b'));
        const fs::path place = app_ / c.folder;
        fs::create_directory(place);
        if (c.failing) {
            setenv("PLAKATO_TEST_FAIL_COMMIT", c.failing, 1);
        } else {
            unsetenv("PLAKATO_TEST_FAIL_COMMIT");
            if (mount("tmpfs", place.c_str(), "tmpfs", c.flags, "size=64k") != 0) {
                GTEST_SKIP() << "cannot mount a file system here";
            }
        }
        // Gone before the installation is, whatever the case's end.
        const std::unique_ptr<const fs::path, void (*)(const fs::path*)> mounted(
            &place, [](const fs::path* path) { umount2(path->c_str(), MNT_DETACH); });
        testservers::Routes routes = update.routes;
        routes["/plakato/autoupdate/autoupdate.script"] = {
            Reply(200,
                  "#replace:\"a.txt\" \"a.txt\"\r\n#delete:\"del.txt\"\r\n"
                  "#copy:\"big.dat\" \"" +
                      std::string(c.folder) + "/big.dat\"\r\n#replace:\"b.txt\" \"b.txt\"\r\n")};
        server_.SetRoutes(routes);
        const std::map<std::string, std::string> before = Snapshot();
        EXPECT_EQ(Run({"/do-some-magic"}), 0);
        EXPECT_TRUE(Snapshot() == before) << ::testing::PrintToString(Names(app_));
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Unable to copy " + (app_ / "big.dat").string() + ": " + c.reason +
                                "\\n\\rThe update was undone.");
        EXPECT_EQ(Marker(), "old " + Uid() + "\n");
    }
}

// Brisko2 told to end during a commit undoes it first.
TEST_F(Brisko2Test, SigtermDuringACommitUndoesIt) {
    const FiveLineUpdate update = MakeFiveLineUpdate(marker_);
    server_.SetRoutes(update.routes);
    for (const auto& [name, bytes] : update.before) {
        if (name != "Brisko2") {
            AppFile(name, bytes, name == "Plakato" ? 0755 : 0644);
        }
    }
    setenv("PLAKATO_TEST_STOP_AT", "commit-4", 1);
    setenv("PLAKATO_TEST_STOP_SIGNAL", "TERM", 1);
    pid_t pid = Start({"/do-some-magic"});
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    unsetenv("PLAKATO_TEST_STOP_AT");
    unsetenv("PLAKATO_TEST_STOP_SIGNAL");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    // The lock went with the process; its empty file stays for the next
    // holder to remove.
    std::map<std::string, std::string> now = Snapshot();
    const auto lock = now.find(platform::kUpdateLockName);
    ASSERT_NE(lock, now.end());
    EXPECT_EQ(lock->second, "");
    now.erase(lock);
    EXPECT_TRUE(now == update.before) << ::testing::PrintToString(Names(app_));
    EXPECT_TRUE(Boxes().empty());
}

// A replacement's and the hotfix's downloads, bounded alike by the room on
// the installation's file system: refused when announced larger, cut when
// running past it, with the file and the reason in the box and the
// installation as it was.
TEST_F(Brisko2Test, ADownloadLargerThanTheRoomIsRefused) {
    const Response twoGiB =
        Reply(200, "tiny").Framed("close").WithHeader("Content-Length", "2147483648");
    struct Case {
        const char* name;
        Response reply;
        const char* room;  // PLAKATO_TEST_DOWNLOAD_ROOM, "" for the real one
        std::string reason;
    };
    const Case cases[] = {
        {"announced as 2 GiB", twoGiB, "8589934592", "The file is larger than 1073741824 bytes"},
        // The real room is at most 1 GiB too, whatever the file system.
        {"announced as 2 GiB, the real room", twoGiB, "", "The file is larger than "},
        {"announced above the room", Reply(200, "x").Repeated(5000), "4096",
         "The file is larger than 4096 bytes"},
        {"chunked, running past the room", Reply(200, "x").Repeated(5000).Framed("chunked"), "4096",
         "The file is larger than 4096 bytes"},
        {"no room at all", Reply(200, "x"), "0", "Not enough free space in " + app_.string()},
    };
    for (const bool hotfix : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(hotfix ? "hotfix, " : "replacement, ") + c.name);
            Reinstall();
            Product("Plakato", "old");
            AppFile("Plakato.prev", "older");
            AppFile("big.dat", "old");
            const std::string object =
                hotfix ? "/plakato/autoupdate/Plakato" : "/plakato/autoupdate/big.dat";
            server_.SetRoutes({{"/plakato/autoupdate/autoupdate.script",
                                {Reply(200, "#replace:\"big.dat\" \"big.dat\"\r\n")}},
                               {object, {c.reply}}});
            if (*c.room) {
                setenv("PLAKATO_TEST_DOWNLOAD_ROOM", c.room, 1);
            }
            const size_t earlier = server_.Requests().size();
            EXPECT_EQ(Run({hotfix ? "/hotfix" : "/do-some-magic"}, "ignore"), 0);
            unsetenv("PLAKATO_TEST_DOWNLOAD_ROOM");
            const std::vector<std::string> boxes = Boxes();
            ASSERT_EQ(boxes.size(), 1u);
            // Both boxes name the file.
            EXPECT_TRUE(boxes[0].starts_with(Host() + object + "\\n\\r" + c.reason)) << boxes[0];
            EXPECT_EQ(App("Plakato"), StandIn("old", marker_));
            EXPECT_EQ(App("Plakato.prev"), "older");
            EXPECT_EQ(App("big.dat"), "old");
            EXPECT_EQ(Marker(), "old " + Uid() + "\n");
            EXPECT_EQ(Names(app_), (std::vector<std::string>{"Brisko2", "Plakato", "Plakato.prev",
                                                             "big.dat", "marker"}));
            if (std::string(c.room) == "0") {
                // Refused before asking the server.
                const std::vector<testservers::LoggedRequest> requests = server_.Requests();
                for (size_t i = earlier; i < requests.size(); ++i) {
                    EXPECT_NE(requests[i].Path(), object);
                }
            }
        }
    }
}

// A hotfix whose replacement fails, on a failing disk or on a file system
// without an inode left for the old executable's second name, gives one box
// and leaves the executable and the earlier backup byte for byte. The full
// one is a small file system of its own, tried at each inode limit up to
// the one the hotfix fits in.
// One sync of the hotfix failing, before its commit mark or after it: the
// executable and the backup are all old or all new, one box names the
// error, and by the next start they stay so with no journal behind.
TEST_F(Brisko2Test, AFailingSyncOfTheHotfixIsToldOnce) {
    server_.SetRoutes({{"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker_))}}});
    const fs::path failed = root_.path() / "failed";
    bool metBefore = false;
    bool metAfter = false;
    for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE("sync " + std::to_string(n));
        Reinstall();
        Product("Plakato", "current");
        AppFile("Plakato.prev", "earlier");
        fs::remove(failed);
        setenv("PLAKATO_TEST_FAIL_CALL", ("fsync:" + std::to_string(n)).c_str(), 1);
        setenv("PLAKATO_TEST_FAIL_ERRNO", "EIO", 1);
        setenv("PLAKATO_TEST_FAIL_LOG", failed.c_str(), 1);
        EXPECT_EQ(Run({"/hotfix"}), 0);
        unsetenv("PLAKATO_TEST_FAIL_CALL");
        unsetenv("PLAKATO_TEST_FAIL_ERRNO");
        unsetenv("PLAKATO_TEST_FAIL_LOG");
        const std::vector<std::string> boxes = Boxes();
        const bool allNew = App("Plakato") == StandIn("new", marker_);
        EXPECT_EQ(App("Plakato.prev"), allNew ? StandIn("current", marker_) : "earlier");
        if (!allNew) {
            EXPECT_EQ(App("Plakato"), StandIn("current", marker_));
        }
        if (!fs::exists(failed)) {
            // Every sync has had its turn.
            EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
            EXPECT_TRUE(allNew);
            break;
        }
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_NE(boxes[0].find("Input/output error"), std::string::npos) << boxes[0];
        (allNew ? metAfter : metBefore) = true;

        EXPECT_EQ(Run({"/restart"}), 0);
        EXPECT_TRUE(AllStartedProgramsEnded());
        EXPECT_EQ(App("Plakato"), allNew ? StandIn("new", marker_) : StandIn("current", marker_));
        EXPECT_FALSE(fs::exists(app_ / platform::kUpdateJournalName));
    }
    EXPECT_TRUE(metBefore);
    EXPECT_TRUE(metAfter);
}

TEST_F(Brisko2Test, AHotfixFailingAtItsReplacementKeepsTheExecutableAndTheBackup) {
    server_.SetRoutes({{"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker_))}}});
    Product("Plakato", "current");
    AppFile("Plakato.prev", "earlier");
    setenv("PLAKATO_TEST_FAIL_PATH", "Plakato", 1);
    EXPECT_EQ(Run({"/hotfix"}), 0);
    unsetenv("PLAKATO_TEST_FAIL_PATH");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Unable to replace " + (app_ / "Plakato").string() +
                                                ": Input/output error"});
    EXPECT_EQ(App("Plakato"), StandIn("current", marker_));
    EXPECT_EQ(App("Plakato.prev"), "earlier");
    EXPECT_EQ(Marker(), "current " + Uid() + "\n");
    EXPECT_EQ(Names(app_),
              (std::vector<std::string>{"Brisko2", "Plakato", "Plakato.prev", "marker"}));

    const fs::path small = root_.path() / "small";
    const std::string marker = (root_.path() / "small-marker").string();
    server_.SetRoutes({{"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker))}}});
    bool fitted = false;
    int keptNoCopy = 0;
    for (int inodes = 5; !fitted && inodes < 16; ++inodes) {
        SCOPED_TRACE(std::to_string(inodes) + " inodes");
        fs::create_directories(small);
        if (mount("tmpfs", small.c_str(), "tmpfs", 0,
                  ("nr_inodes=" + std::to_string(inodes)).c_str()) != 0) {
            GTEST_SKIP() << "cannot mount a file system here";
        }
        const std::unique_ptr<const fs::path, void (*)(const fs::path*)> mounted(
            &small, [](const fs::path* path) { umount2(path->c_str(), MNT_DETACH); });
        fs::copy_file(app_ / "Brisko2", small / "Brisko2");
        std::ofstream(small / "Plakato", std::ios::binary) << StandIn("current", marker);
        chmod((small / "Plakato").c_str(), 0755);
        std::ofstream(small / "Plakato.prev", std::ios::binary) << "earlier";
        const std::map<std::string, std::string> before = Files(small);
        fs::remove(root_.path() / "boxes");
        Watched hotfix = SpawnWatched((small / "Brisko2").string(), {"/hotfix"}, {});
        EXPECT_EQ(WaitForAll(hotfix), 0);
        const std::string boxes = FileBytes(root_.path() / "boxes");
        const std::map<std::string, std::string> now = Files(small);
        fitted = boxes.empty();
        if (fitted) {
            EXPECT_EQ(now.at("Plakato"), StandIn("new", marker));
            EXPECT_EQ(now.at("Plakato.prev"), StandIn("current", marker));
            EXPECT_EQ(now.size(), 3u);
        } else {
            EXPECT_TRUE(now == before) << ::testing::PrintToString(Names(small));
            // The room may run out at the lock, the download or the
            // replacement: each is told once.
            EXPECT_NE(boxes.find("No space left on device"), std::string::npos) << boxes;
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
            // The replacement itself, with the earlier backup put aside.
            keptNoCopy +=
                boxes.starts_with("Unable to keep a copy of " + (small / "Plakato").string());
        }
    }
    EXPECT_TRUE(fitted);
    EXPECT_GE(keptNoCopy, 1);
}

// A hotfix stopped dead after each change of its commit, then Plakato
// started as a user would: the executable and the earlier backup byte for
// byte as they were, or the fresh executable with the old one as the
// backup, nothing else left, and Brisko2 has nothing more to tell.
TEST_F(Brisko2Test, AKilledHotfixLeavesTheExecutableAndTheEarlierBackup) {
    server_.SetRoutes({{"/plakato/autoupdate/Plakato", {Reply(200, StandIn("new", marker_))}}});
    using Installed = std::pair<std::string, std::string>;  // Plakato, Plakato.prev
    const Installed before = {StandIn("current", marker_), "earlier"};
    const Installed after = {StandIn("new", marker_), StandIn("current", marker_)};
    const std::vector<std::string> names = {"Brisko2", "Plakato", "Plakato.prev", "marker"};
    int undone = 0;
    int finished = 0;
    bool ranThrough = false;
    for (int step = 1; !ranThrough && step <= 40; ++step) {
        SCOPED_TRACE("stopped after change " + std::to_string(step));
        Reinstall();
        Product("Plakato", "current");
        AppFile("Plakato.prev", "earlier");
        setenv("PLAKATO_TEST_STOP_AT", ("commit-" + std::to_string(step)).c_str(), 1);
        const int status = WaitStatus(Start({"/hotfix"}));
        unsetenv("PLAKATO_TEST_STOP_AT");
        EXPECT_TRUE(AllStartedProgramsEnded());
        ranThrough = !WIFSIGNALED(status);
        if (!ranThrough) {
            Watched product = SpawnWatched((app_ / "Plakato").string(), {}, {});
            EXPECT_EQ(WaitForAll(product), 0);
        }
        const Installed now = {App("Plakato"), App("Plakato.prev")};
        const bool allNew = now == after;
        EXPECT_TRUE(allNew || now == before)
            << now.first.substr(now.first.rfind("STANDIN")) << " / " << now.second;
        EXPECT_EQ(Names(app_), names);
        if (!ranThrough) {
            (allNew ? finished : undone) += 1;
            // "<label> <user> <what its start did>"
            const std::string told = App("marker");
            EXPECT_TRUE(told.ends_with(allNew ? " finished\n" : " undone\n")) << told;
        }
        EXPECT_EQ(Run({"/restart"}), 0);
        EXPECT_TRUE(AllStartedProgramsEnded());
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Names(app_), names);
    }
    EXPECT_TRUE(ranThrough);
    // Stops before the commit mark and after it.
    EXPECT_GE(undone, 5);
    EXPECT_GE(finished, 1);
}

// A restore that cannot swap: a backup that is a folder, or a link to the
// executable (which the swap would turn into a link to itself), is refused,
// and a swap that fails, in one step or journalled, is taken back; each with
// one box that says why, both files as they were.
TEST_F(Brisko2Test, ARestoreThatCannotSwapSaysWhyAndChangesNothing) {
    enum class Backup { Folder, LinkToExecutable, File };
    struct Case {
        const char* name;
        Backup backup;
        std::vector<std::pair<const char*, const char*>> environment;
        std::string box;
    };
    const std::string prev = (app_ / "Plakato.prev").string();
    const Case cases[] = {
        {"a folder", Backup::Folder, {}, "Unable to restore " + prev + ": Not a regular file"},
        {"a link to the executable",
         Backup::LinkToExecutable,
         {},
         "Unable to restore " + prev + ": Not a regular file"},
        {"a failing swap",
         Backup::File,
         {{"PLAKATO_TEST_FAIL_COMMIT", "exchange:Plakato"}},
         "Unable to restore " + prev + ": Input/output error"},
        {"a failing journalled swap",
         Backup::File,
         {{"PLAKATO_TEST_NO_EXCHANGE", "1"}, {"PLAKATO_TEST_FAIL_PATH", "Plakato"}},
         "Unable to replace " + (app_ / "Plakato").string() + ": Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reinstall();
        Product("Plakato", "current");
        switch (c.backup) {
            case Backup::Folder:
                AppFile("Plakato.prev/inside", "x");
                break;
            case Backup::LinkToExecutable:
                fs::create_symlink("Plakato", app_ / "Plakato.prev");
                break;
            case Backup::File:
                Product("Plakato.prev", "previous");
                break;
        }
        const std::map<std::string, std::string> before = Snapshot();
        for (const auto& [name, value] : c.environment) {
            setenv(name, value, 1);
        }
        EXPECT_EQ(Run({"/restore-previous-version"}), 0);
        for (const auto& [name, value] : c.environment) {
            unsetenv(name);
        }
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_TRUE(Snapshot() == before) << ::testing::PrintToString(Names(app_));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(app_ / "Plakato")));
        EXPECT_EQ(fs::is_symlink(app_ / "Plakato.prev"), c.backup == Backup::LinkToExecutable);
        EXPECT_EQ(Marker(), "current " + Uid() + "\n");
    }
}

}  // namespace
