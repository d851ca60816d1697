// The update check as the main window runs it on the off-screen host: the
// loopback server answers, scripted modal runs answer the boxes, and a seam
// records what would start.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/online/about_dialog.h"
#include "app/online/updater_start.h"
#include "controls/message_box.h"
#include "main_window_fixture.h"
#include "platform/net/site_settings.h"
#include "platform/process/start.h"
#include "platform/text/codecs.h"
#include "platform/ui/resources.h"
#include "servers/loopback_server.h"
#include "tests/support/run_loop.h"

namespace {

using main_window_testing::MainWindowTest;
using testservers::LoopbackServer;
using testservers::Reply;
using testservers::Response;

std::string Page(const std::string& version) {
    return "<meta name=\"version\" content=\"" + version +
           "\"><meta name=\"coverlink1\" content=\"https://c1.example/\">"
           "<meta name=\"brisko\" content=\"2.02\">";
}

class UpdateCheckWindowTest : public MainWindowTest {
  protected:
    // One loopback server serves the whole suite, as in the other online tests.
    static void SetUpTestSuite() { server_ = new LoopbackServer(600); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
        LoopbackServer::ClearHookEnvironment();
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        platform::InstallResourceImages();
        server_->ExportHookEnvironment();
        // The links are globals that a check stores; clearing them lets each test see only its own
        // check's result.
        CoverLink1.clear();
        CoverLink2.clear();
        DonateLink.clear();
        // An updater as new as the pages ask: no download gets in the way.
        std::filesystem::copy_file(std::string(PLAKATO_BIN_DIR) + "/Brisko2",
                                   folder_.NativePath("Brisko2"));
        // The seam records each launch instead of starting a process. With failStart_ set it
        // returns no pid and an error text; otherwise it returns pid 0.
        SetUpdaterStarterForTest([this](const UpdaterLaunch& launch, std::string* error) {
            launches_.push_back(launch);
            if (failStart_) {
                *error = "Brisko2: Permission denied";
                return std::optional<pid_t>();
            }
            return std::optional<pid_t>(0);
        });
    }
    void TearDown() override {
        // Removes the seam so later tests don't record into this fixture.
        SetUpdaterStarterForTest(nullptr);
        platform::SetImageResourceSource(nullptr);
        MainWindowTest::TearDown();
    }

    // Scripts the next message box: records its texts, answers `result`.
    void AnswerBox(int result) {
        host_->ScriptModal([this, result](platform::Window& w) {
            auto* box = dynamic_cast<CModernUIMessageBox*>(&w);
            // Boxes are recorded as "title | message". Any other modal window is recorded as "not
            // a box" and is still ended with the answer.
            boxes_.push_back(box ? box->m_title + L" | " + box->m_message : L"not a box");
            dynamic_cast<platform::Dialog&>(w).EndDialog(result);
        });
    }

    // Runs the main window with the boxes to come answered in turn, until
    // `done` holds (or a minute), then a moment longer for anything that should
    // not happen. Its result; `stillRunning` tells whether it was closed.
    int RunUntil(const std::vector<int>& answers, const std::function<bool(CMainDialog&)>& done,
                 bool* stillRunning = nullptr) {
        // The answers are scripted inside the main window's run, in order, so the first box gets
        // the first answer.
        return RunMainWindow([&](CMainDialog& d) {
            // After the main window's own step, so that the boxes get these.
            for (int answer : answers) {
                AnswerBox(answer);
            }
            EXPECT_TRUE(test_support::RunLoopUntil([&] { return done(d) || !d.IsRunning(); }));
            // Runs the loop 150 ms more with a condition that never holds, so a box or launch that
            // shouldn't come would still be seen.
            test_support::RunLoopUntil([] { return false; }, std::chrono::milliseconds(150));
            if (stillRunning) {
                *stillRunning = d.IsRunning();
            }
        });
    }

    static LoopbackServer* server_;
    std::vector<UpdaterLaunch> launches_;
    std::vector<std::wstring> boxes_;
    bool failStart_ = false;
};

LoopbackServer* UpdateCheckWindowTest::server_ = nullptr;

const std::wstring kOffer =
    L"A new version of Plakato is available. | Would you like to close Plakato and install the "
    L"new version?";

TEST_F(UpdateCheckWindowTest, NewerVersionAsksAndHandsOverOnYes) {
    struct Case {
        const char* name;
        int answer;
        bool failStart;
        int result;  // of the main window: 1 closed by the hand-over, 0 still running
        size_t boxes;
    };
    // 6 answers Yes and 7 No, as the case names show. A failed start adds a second box, which is
    // answered with 1.
    const Case cases[] = {
        {"No", 7, false, 0, 1},
        {"Yes", 6, false, 1, 1},
        {"Yes, the start fails", 6, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_->SetRoutes({{"/plakato", {Reply(200, Page("3.01"))}}});
        PreviousVersion = 300;
        launches_.clear();
        boxes_.clear();
        failStart_ = c.failStart;
        UseDpi(96);
        std::vector<int> answers = {c.answer};
        if (c.failStart) {
            answers.push_back(1);
        }
        bool stillRunning = false;
        const int result = RunUntil(
            answers, [&](CMainDialog&) { return boxes_.size() == c.boxes; }, &stillRunning);
        // The window counts as closed by the hand-over only if its result was kIdOk and it no
        // longer ran.
        EXPECT_EQ(result == platform::kIdOk && !stillRunning, c.result == 1);
        ASSERT_GE(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0], kOffer);
        EXPECT_EQ(CoverLink1, L"https://c1.example/");
        if (c.answer == 7) {
            EXPECT_TRUE(launches_.empty());
        } else {
            ASSERT_EQ(launches_.size(), 1u);
            // The updater is started from the test folder, with the running program's version,
            // 300, in its argument.
            EXPECT_EQ(launches_[0],
                      (UpdaterLaunch{folder_.NativePath("Brisko2"), {"/do-some-magic#300"}}));
        }
        if (c.failStart) {
            ASSERT_EQ(boxes_.size(), 2u);
            EXPECT_EQ(boxes_[1], L"The updater could not be started. | Brisko2: Permission denied");
            EXPECT_TRUE(stillRunning);
        }
    }
}

TEST_F(UpdateCheckWindowTest, NothingNewShowsNothing) {
    struct Case {
        std::string page;
    };
    // Versions 3.00 and 2.50 against a previous run of 300, and a page with no tags: in each, no
    // box shows and nothing starts.
    for (const Case& c : {Case{Page("3.00")}, Case{Page("2.50")}, Case{"<html>no tags</html>"}}) {
        UseDpi(96);
        server_->SetRoutes({{"/plakato", {Reply(200, c.page)}}});
        PreviousVersion = 300;
        boxes_.clear();
        const size_t before = server_->Requests().size();
        // The scripted answer should go unused. Waiting only for the request is enough, since
        // RunUntil then waits 150 ms more.
        RunUntil({1}, [&](CMainDialog&) { return server_->Requests().size() > before; });
        EXPECT_TRUE(boxes_.empty());
        EXPECT_TRUE(launches_.empty());
    }
}

TEST_F(UpdateCheckWindowTest, FirstRunOfAVersionShowsAboutOnce) {
    server_->SetRoutes({{"/plakato", {Reply(200, Page("3.00"))}}});
    int abouts = 0;
    // A previous run of 250 makes this a first run of 300 and shows About; 300 shows none, so the
    // count across both stays at 1.
    for (int previous : {250, 300}) {
        SCOPED_TRACE(previous);
        UseDpi(96);
        PreviousVersion = previous;
        const size_t before = server_->Requests().size();
        RunMainWindow([&](CMainDialog&) {
            host_->ScriptModal([&](platform::Window& w) {
                abouts += dynamic_cast<CAboutDialog*>(&w) != nullptr;
                dynamic_cast<platform::Dialog&>(w).EndDialog(1);
            });
            // The first run's About comes after the check's answer.
            EXPECT_TRUE(test_support::RunLoopUntil(
                [&] { return server_->Requests().size() > before && abouts == 1; }));
            test_support::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
        });
        // The version that ran is what the next start compares with.
        EXPECT_EQ(abouts, 1);
    }
}

TEST_F(UpdateCheckWindowTest, AboutTileOpensTheAboutDialog) {
    // Checking is off so that the About dialog is the only modal window.
    OptCheckForUpdates = 0;
    int abouts = 0;
    RunMainWindow([&](CMainDialog& d) {
        host_->ScriptModal([&](platform::Window& w) {
            abouts += dynamic_cast<CAboutDialog*>(&w) != nullptr;
            dynamic_cast<platform::Dialog&>(w).EndDialog(1);
        });
        const platform::Rect r = d.Child(main_id::kAbout)->WindowRect();
        // Clicks the middle of the tile's window rectangle.
        host_->Click(d, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
    EXPECT_EQ(abouts, 1);
}

TEST_F(UpdateCheckWindowTest, NoServerShowsTheFailureBox) {
    server_->SetRoutes({{"/plakato", {Reply(503, "down")}}});
    PreviousVersion = 250;
    RunUntil({1}, [&](CMainDialog&) { return !boxes_.empty(); });
    ASSERT_EQ(boxes_.size(), 1u);
    // The failure box has an empty message, so only the separator follows the title.
    EXPECT_EQ(boxes_[0], L"Unable to connect to the server. | ");
}

TEST_F(UpdateCheckWindowTest, OptionOffSendsNoRequest) {
    OptCheckForUpdates = 0;
    const size_t before = server_->Requests().size();
    RunMainWindow([&](CMainDialog& d) {
        // With checking off, no worker thread is started.
        EXPECT_FALSE(d.m_pUpdateThread.joinable());
        test_support::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    });
    EXPECT_EQ(server_->Requests().size(), before);
}

TEST_F(UpdateCheckWindowTest, StepsWaitWhileAnotherWindowRunsModally) {
    // The answer comes 0.2 s late, after the user's own box is open.
    server_->SetRoutes({{"/plakato", {Reply(200, Page("3.01")).Delayed(0.2)}}});
    PreviousVersion = 300;
    // The user has a box of his own open when the answer comes: the offer
    // waits until it is closed.
    RunMainWindow([&](CMainDialog& d) {
        host_->ScriptModal([&](platform::Window& w) {
            // The own box stays open until the window holds both queued steps, showing that they
            // wait instead of putting the offer over the box.
            EXPECT_TRUE(test_support::RunLoopUntil([&] { return d.m_updateSteps.size() == 2; }));
            boxes_.push_back(L"own");
            dynamic_cast<platform::Dialog&>(w).EndDialog(1);
        });
        // Scripted second, so it answers the offer once the own box closes; 7 declines it.
        AnswerBox(7);
        CModernUIMessageBox own(nullptr);
        own.SetTexts(L"own", nullptr);
        own.DoModal();
        EXPECT_TRUE(test_support::RunLoopUntil([&] { return boxes_.size() == 2; }));
        (void)d;
    });
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0], L"own");
    EXPECT_EQ(boxes_[1], kOffer);
}

TEST_F(UpdateCheckWindowTest, ClosingDuringASlowAnswerEndsAtOnce) {
    // The answer is delayed 60 s, so the window closes while the check is still waiting.
    server_->SetRoutes({{"/plakato", {Reply(200, Page("3.01")).Delayed(60)}}});
    PreviousVersion = 250;
    const size_t before = server_->Requests().size();
    const size_t answered = server_->Answers().size();
    RunMainWindow([&](CMainDialog&) {
        EXPECT_TRUE(
            test_support::RunLoopUntil([&] { return server_->Requests().size() > before; }));
    });
    // The window closed before the server answered: closing did not wait.
    EXPECT_EQ(server_->Answers().size(), answered);
    // Nothing the check might still have queued runs after the window.
    test_support::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(boxes_.empty());
    // The links stay empty, so no step was applied after the window closed.
    EXPECT_EQ(CoverLink1, L"");
}

TEST(UpdaterStart, PkexecFirstWhenInstalledAndOnlyForRootsOwnFile) {
    // When installed, the updater runs through pkexec, with its path as the first argument;
    // otherwise it runs directly. Either way it gets the version after "#".
    EXPECT_EQ(UpdaterLaunchFor(L"/opt/plakato/Brisko2", 300, true),
              (UpdaterLaunch{"/usr/bin/pkexec", {"/opt/plakato/Brisko2", "/do-some-magic#300"}}));
    EXPECT_EQ(UpdaterLaunchFor(L"/home/u/p/Brisko2", 301, false),
              (UpdaterLaunch{"/home/u/p/Brisko2", {"/do-some-magic#301"}}));

    testing_support::TempFolder folder;
    folder.WriteBytes("Brisko2", "x");
    std::vector<UpdaterLaunch> launches;
    SetUpdaterStarterForTest([&](const UpdaterLaunch& launch, std::string*) {
        launches.push_back(launch);
        return std::optional<pid_t>(0);
    });
    struct Case {
        mode_t mode;
        const char* pkexec;
        bool started;
        const wchar_t* error;  // the start of the reason
    };
    // The test's file belongs to the user running the test, so 0755 starts only when that user is
    // root. A file writable by group (0775) or others (0757) is refused either way, and a missing
    // pkexec is reported by name.
    const bool root = geteuid() == 0;
    const wchar_t* notRoots = L"The updater ";
    const Case cases[] = {
        {0755, "/bin/sh", root, root ? L"" : notRoots},
        {0775, "/bin/sh", false, notRoots},
        {0757, "/bin/sh", false, notRoots},
        {0755, "/nonexistent/pkexec", false, L"pkexec is not installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        launches.clear();
        // A pkexec path that exists lets the check go on to the file's owner and mode.
        SetPkexecPathForTest(c.pkexec);
        chmod(folder.NativePath("Brisko2").c_str(), c.mode);
        const UpdaterStart start = StartUpdater(folder.Path("Brisko2"), 300, true);
        EXPECT_EQ(start.pid.has_value(), c.started);
        EXPECT_EQ(launches.size(), c.started ? 1u : 0u);
        // rfind at position 0 checks that the error starts with the expected text; an empty
        // expected text accepts any error.
        EXPECT_EQ(start.error.rfind(c.error, 0), 0u) << platform::ToUtf8(start.error);
        if (c.started) {
            EXPECT_EQ(launches[0].program, "/bin/sh");
        }
    }
    // Resets both seams for the tests that follow.
    SetPkexecPathForTest("");
    SetUpdaterStarterForTest(nullptr);
}

TEST(UpdaterStart, RefusedElevationIsReported) {
    struct Case {
        const char* script;
        bool refused;
    };
    // The cases expect exit codes 126 and 127 to be reported as a refusal, and 0 not.
    for (const Case& c : {Case{"exit 126", true}, Case{"exit 127", true}, Case{"exit 0", false}}) {
        SCOPED_TRACE(c.script);
        const std::optional<pid_t> pid = platform::StartProgram("/bin/sh", {"-c", c.script}, "/");
        ASSERT_TRUE(pid);
        std::optional<bool> refused;
        // The first callback reports that the elevated program went ahead, the second that it was
        // refused, with its reason.
        WatchElevation(
            *pid, [&] { refused = false; }, [&](const std::wstring&) { refused = true; });
        EXPECT_TRUE(test_support::RunLoopUntil([&] { return refused.has_value(); }));
        EXPECT_EQ(refused, c.refused);
    }
}

}  // namespace
