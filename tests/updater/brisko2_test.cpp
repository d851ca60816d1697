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
#include <fstream>
#include <iterator>
#include <map>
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
        for (const char* name : {"TMPDIR", "PLAKATO_TEST_BOX_LOG", "PLAKATO_TEST_BOX_ANSWERS",
                                 "PKEXEC_UID", "PLAKATO_TEST_WAIT_MS", "PLAKATO_TEST_STOP_AT",
                                 "PLAKATO_TEST_NO_EXCHANGE", "PLAKATO_TEST_DOWNLOAD_DEADLINE_MS"}) {
            unsetenv(name);
        }
    }

    // A fresh installation holding only Brisko2, an empty temp folder and no
    // boxes or marker yet.
    void Reinstall() {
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

TEST_F(Brisko2Test, RestoreSwapsBackAndForthAndAForeignNameDoesNotBlockIt) {
    Product("Plakato", "current");
    Product("Plakato.prev", "previous");
    EXPECT_EQ(Run({"/restore-previous-version"}), 0);
    EXPECT_EQ(Marker(), "previous " + Uid() + "\n");
    EXPECT_EQ(App("Plakato.prev"), StandIn("current", marker_));

    AppFile("Plakato.prev2", "in the way");
    EXPECT_EQ(Run({"/restore-previous-version"}), 0);
    EXPECT_EQ(Marker(2), "previous " + Uid() + "\ncurrent " + Uid() + "\n");
    EXPECT_EQ(App("Plakato"), StandIn("current", marker_));
    EXPECT_EQ(App("Plakato.prev"), StandIn("previous", marker_));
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
    const double start = Now();
    EXPECT_EQ(Run({"/do-some-magic"}), 0);
    EXPECT_LT(Now() - start, 15);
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
        {"/restore-previous-version", "restore-parked", true},
        {"/restore-previous-version", "restore-moved", true},
        {"/hotfix", "hotfix-backup-removed", false},
        {"/hotfix", "hotfix-backup-made", false},
        {"/hotfix", "hotfix-downloaded", false},
        {"/hotfix", "hotfix-replaced", false},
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
        EXPECT_EQ(Marker(2).substr(Marker(2).find('\n') + 1).substr(0, 3),
                  std::string(c.started) == "one" ? "two" : "one");
    }
}

}  // namespace
