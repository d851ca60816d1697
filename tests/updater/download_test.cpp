// DownloadFile and Replace against the loopback server.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"
#include "servers/loopback_server.h"
#include "test_folder.h"
#include "tests/support/closed_port.h"
#include "updater/download.h"
#include "updater/scripted_message_box.h"
#include "updater/update_script.h"

namespace {

namespace fs = std::filesystem;
using testservers::Reply;

// Compared verbatim against the Accept header the downloader sends.
constexpr char kAccept[] =
    "application/octet-stream, audio/x-aiff, audio/basic, audio/midi, audio/mpeg, audio/wav, "
    "image/jpeg, image/gif, image/jpg, image/png, image/mng, image/bmp, text/plain, text/html, "
    "text/htm";

// One loopback server serves the whole suite. Each test points the downloader at it through the
// hook environment and seeds LastDownloadError with "earlier", so a test can tell whether a call
// overwrote the error text.
class DownloadTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = std::make_unique<testservers::LoopbackServer>(); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        // Exported again before every test because a test overwrites the HTTPS port variable.
        server_->ExportHookEnvironment();
        LastDownloadError = L"earlier";
    }
    // Cleared so that code running after this test does not reach the loopback server.
    void TearDown() override { testservers::LoopbackServer::ClearHookEnvironment(); }

    // Fetches object from UpdateServerHost into name inside the test folder and returns the status
    // DownloadFile reports.
    int Download(const std::string& object, const std::string& name) {
        return DownloadFile(UpdateServerHost, std::wstring(object.begin(), object.end()),
                            folder_.Wide() + L"/" + std::wstring(name.begin(), name.end()));
    }
    // Counts entries in the test folder, so a leftover temporary file shows up as an extra entry.
    size_t FileCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_.path()), {}));
    }

    static std::unique_ptr<testservers::LoopbackServer> server_;
    TestFolder folder_;
};
std::unique_ptr<testservers::LoopbackServer> DownloadTest::server_;

// A 1,000,000-byte body replaces an existing file in full, and success leaves LastDownloadError
// untouched.
TEST_F(DownloadTest, WholeBodiesLandInTheFile) {
    server_->SetRoutes({{"/big", {Reply(200, "0123456789").Repeated(100000)}}});
    folder_.Write("old", "old");
    EXPECT_EQ(Download("/big", "old"), 200);
    std::string body = folder_.Read("old");
    ASSERT_EQ(body.size(), 1000000u);
    EXPECT_EQ(body.substr(999990), "0123456789");
    EXPECT_EQ(LastDownloadError, L"earlier");

    std::vector<testservers::LoggedRequest> requests = server_->Requests();
    ASSERT_FALSE(requests.empty());
    const testservers::LoggedRequest& last = requests.back();
    EXPECT_EQ(last.scheme, "https");
    EXPECT_EQ(last.Path(), "/big");
    EXPECT_EQ(last.Header("Accept").value_or(""), kAccept);
    EXPECT_EQ(last.Header("User-Agent").value_or(""), "IE8/1.0");
    // Counting raw header lines catches a second User-Agent line that the Header check alone would
    // not show.
    int agents = 0;
    for (const std::string& line : last.headerLines) {
        agents += line.starts_with("User-Agent:");
    }
    EXPECT_EQ(agents, 1);
}

// Each failure is tried against an existing target and a new one. The old file must stay
// unchanged, the new one must not appear, and only "old" may remain in the folder. HTTP error
// statuses come back as they are and keep the error text. A cut-off body, or one ended only by the
// connection closing, gives 999 and sets a fresh, non-empty error text.
TEST_F(DownloadTest, FailuresLeaveFilesAsTheyWere) {
    struct Case {
        const char* what;
        testservers::Response response;
        int status;
        bool errorKept;  // LastDownloadError still "earlier"
    };
    const Case cases[] = {
        {"not found", Reply(404, "missing"), 404, true},
        {"server error", Reply(500, "broken"), 500, true},
        {"broken transfer", Reply(200, "x").Repeated(100000).TruncatedAt(5000), 999, false},
        {"no length, closed", Reply(200, "x").Repeated(100000).Framed("close"), 999, false},
    };
    for (const Case& c : cases) {
        server_->SetRoutes({{"/file", {c.response}}});
        // Reset each pass, because the previous case may have overwritten it.
        LastDownloadError = L"earlier";
        folder_.Write("old", "old");
        EXPECT_EQ(Download("/file", "old"), c.status) << c.what;
        EXPECT_EQ(Download("/file", "new"), c.status) << c.what;
        EXPECT_EQ(folder_.Read("old"), "old") << c.what;
        EXPECT_EQ(folder_.Read("new"), "<missing>") << c.what;
        EXPECT_EQ(FileCount(), 1u) << c.what;
        EXPECT_EQ(LastDownloadError == L"earlier", c.errorKept) << c.what;
        EXPECT_FALSE(LastDownloadError.empty()) << c.what;
    }
}

TEST_F(DownloadTest, ARefusedConnectionGives999AndLaterStatusesKeepItsText) {
    // Points the downloader at a port with nothing listening, so the connection is refused.
    setenv("PLAKATO_TEST_HTTPS_PORT", std::to_string(test_support::ClosedPort()).c_str(), 1);
    EXPECT_EQ(Download("/file", "new"), 999);
    std::wstring error = LastDownloadError;
    EXPECT_NE(error, L"earlier");
    EXPECT_FALSE(error.empty());

    // Re-exporting restores the server's port, and empty routes make it answer 404. A 404 does not
    // replace the text left by the refused connection. No file appears from either attempt.
    server_->ExportHookEnvironment();
    server_->SetRoutes({});
    EXPECT_EQ(Download("/file", "new"), 404);
    EXPECT_EQ(LastDownloadError, error);
    EXPECT_EQ(FileCount(), 0u);
}

// Replace lines, with the boxes answered by the test.
class ReplaceTest : public DownloadTest {
  protected:
    // Every run targets the canonical test folder in Update mode on the update host.
    void SetUp() override {
        DownloadTest::SetUp();
        run_.profile = PlakatoProfile();
        run_.appFolder = fs::canonical(folder_.path()).wstring();
        run_.host = UpdateServerHost;
        run_.mode = UpdaterMode::Update;
    }
    // The answers are handed out in order to the boxes the script shows. The result is true only
    // when RunScriptText reports Applied.
    bool Run(const std::wstring& script, std::vector<BoxAnswer> answers) {
        box_ = std::make_unique<ScriptedMessageBox>(std::move(answers));
        run_.box = box_.get();
        return RunScriptText(script, run_) == ScriptOutcome::Applied;
    }
    std::vector<std::wstring> Boxes() const {
        std::vector<std::wstring> texts;
        for (const auto& shown : box_->shown()) {
            texts.push_back(shown.text);
        }
        return texts;
    }
    std::wstring Host() const { return UpdateServerHost; }

    UpdaterRun run_;
    std::unique_ptr<ScriptedMessageBox> box_;
};

// The first line expands %AppFolder% and keeps the existing 0640 mode. The second line creates the
// missing lib folder. The third fails because neither a nor a/b exists, and its single box is
// answered Ignore. The folder ends with tool.dat and lib.
TEST_F(ReplaceTest, ReplacesKeepingTheModeAndMakesOneFolderLevel) {
    server_->SetRoutes({{"/plakato/autoupdate/tool.dat", {Reply(200, "new data")}},
                        {"/plakato/autoupdate/lib/x.so", {Reply(200, "new library")}}});
    folder_.Write("tool.dat", "old data");
    chmod((folder_ / "tool.dat").c_str(), 0640);
    EXPECT_TRUE(
        Run(L"#replace:\"tool.dat\" \"%AppFolder%/tool.dat\"\r\n"
            L"#replace:\"lib/x.so\" \"lib/x.so\"\r\n"
            L"#replace:\"lib/x.so\" \"a/b/x.so\"\r\n",
            {BoxAnswer::Ignore}));
    EXPECT_EQ(folder_.Read("tool.dat"), "new data");
    EXPECT_EQ(fs::status(folder_ / "tool.dat").permissions(), fs::perms(0640));
    EXPECT_EQ(folder_.Read("lib/x.so"), "new library");
    // Only the target's own folder is made, not the ones above it.
    EXPECT_EQ(folder_.Read("a/b/x.so"), "<missing>");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(FileCount(), 2u);
}

// a first gets 404, and Retry fetches it again successfully. b gets 404 and is ignored. c is cut
// off, and its box shows LastDownloadError, where the HTTP errors show host, path, "\n\r" and the
// status. Abort then undoes everything, so d is never deleted, and the count of 4 shows no
// temporaries remain.
TEST_F(ReplaceTest, RetryIgnoreAndAbort) {
    server_->SetRoutes({
        {"/plakato/autoupdate/a", {Reply(404), Reply(200, "new a")}},
        {"/plakato/autoupdate/b", {Reply(404)}},
        {"/plakato/autoupdate/c", {Reply(200, "c").Repeated(100000).TruncatedAt(100)}},
    });
    for (const char* name : {"a", "b", "c", "d"}) {
        folder_.Write(name, std::string("old ") + name);
    }
    EXPECT_FALSE(
        Run(L"#replace:\"a\" \"a\"\r\n"
            L"#replace:\"b\" \"b\"\r\n"
            L"#replace:\"c\" \"c\"\r\n"
            L"#delete:\"d\"\r\n",
            {BoxAnswer::Retry, BoxAnswer::Ignore, BoxAnswer::Abort}));
    // Abort takes back the whole update, the line that had worked included.
    EXPECT_EQ(folder_.Read("a"), "old a");
    EXPECT_EQ(folder_.Read("b"), "old b");
    EXPECT_EQ(folder_.Read("c"), "old c");
    EXPECT_EQ(folder_.Read("d"), "old d");
    std::vector<std::wstring> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], Host() + L"/plakato/autoupdate/a\n\rHTTP error: 404");
    EXPECT_EQ(boxes[1], Host() + L"/plakato/autoupdate/b\n\rHTTP error: 404");
    EXPECT_EQ(boxes[2], LastDownloadError);
    EXPECT_EQ(box_->shown()[0].buttons, BoxButtons::AbortRetryIgnore);
    EXPECT_EQ(FileCount(), 4u);
}

// A directory in the target's place is reported by its full path and the system's reason. Retry
// shows the same box again, Ignore moves on, the script still counts as applied, and the directory
// is left alone.
TEST_F(ReplaceTest, ATargetThatCannotBeReplacedIsNamed) {
    server_->SetRoutes({{"/plakato/autoupdate/x", {Reply(200, "new")}}});
    fs::create_directory(folder_.path() / "dir");
    EXPECT_TRUE(Run(L"#replace:\"x\" \"dir\"\r\n", {BoxAnswer::Retry, BoxAnswer::Ignore}));
    std::wstring expected = L"Unable to replace " + run_.appFolder + L"/dir: Is a directory";
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{expected, expected}));
    EXPECT_TRUE(fs::is_directory(folder_.path() / "dir"));
    EXPECT_EQ(FileCount(), 1u);
}

// Both sources fail IsServerObjectName, so nothing is fetched. A single box quotes the first
// refused line and counts the rest, and the script still applies with no answers needed.
TEST_F(ReplaceTest, SourcesOutsideTheBasePathAreRefused) {
    server_->SetRoutes({{"/plakato/x", {Reply(200, "outside")}}});
    EXPECT_TRUE(Run(L"#replace:\"../x\" \"x\"\r\n#replace:\"/plakato/x\" \"x\"\r\n", {}));
    EXPECT_EQ(folder_.Read("x"), "<missing>");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].ends_with(L"#replace:\"../x\" \"x\"\n\rand 1 more such lines"))
        << platform::ToUtf8(Boxes()[0]);
}

// In MediaInfo64 mode only the #mediainfo64 line runs, while the #mediainfo32 line and the plain
// #replace line are skipped.
TEST_F(ReplaceTest, MediaInformationLinesFollowTheMode) {
    server_->SetRoutes({{"/plakato/autoupdate/m64", {Reply(200, "64")}},
                        {"/plakato/autoupdate/m32", {Reply(200, "32")}}});
    run_.mode = UpdaterMode::MediaInfo64;
    EXPECT_TRUE(
        Run(L"#mediainfo64:\"m64\" \"m64\" #1\r\n"
            L"#mediainfo32:\"m32\" \"m32\"\r\n"
            L"#replace:\"m32\" \"r\"\r\n",
            {}));
    EXPECT_EQ(folder_.Read("m64"), "64");
    EXPECT_EQ(folder_.Read("m32"), "<missing>");
    EXPECT_EQ(folder_.Read("r"), "<missing>");
}

}  // namespace
