// The main program's downloads, the page reader, the meta values and the
// update check's worker, against the loopback HTTPS server.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/online/http_downloads.h"
#include "app/online/meta_content.h"
#include "app/online/update_check.h"
#include "config/language_table.h"
#include "controls/message_box.h"
#include "controls/scale.h"
#include "platform/net/download_headers.h"
#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"
#include "platform/ui/offscreen_host.h"
#include "platform/ui/resources.h"
#include "servers/loopback_server.h"
#include "tests/platform/files/temp_folder.h"
#include "tests/support/closed_port.h"

namespace {

using testservers::LoopbackServer;
using testservers::Reply;
using testservers::Response;

// Requests for this host reach the loopback server once SetUp has exported the server's hook
// environment. The wide copy builds the URLs that the code under test takes.
const std::string kHost = platform::kBuiltInHosts[0];
const std::wstring kWideHost = platform::FromUtf8(kHost);

// A body no shifted piece of which matches another.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 777;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

class OnlineTest : public ::testing::Test {
  protected:
    // One server serves the whole suite. It is deleted, and its environment cleared, only after
    // the last test.
    static void SetUpTestSuite() { server_ = new LoopbackServer(600); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
        LoopbackServer::ClearHookEnvironment();
    }
    void SetUp() override {
        // Re-exported before each test because some cases change the environment (a closed port, a
        // wrong certificate). SetRoutes({}) drops the previous test's routes.
        server_->ExportHookEnvironment();
        server_->SetRoutes({});
        // The shared server's request log grows over the whole suite, so its size at the start
        // marks where this test's requests begin.
        baseline_ = server_->Requests().size();
        SetDefaultTexts();
    }

    // The requests since the test began.
    std::vector<testservers::LoggedRequest> NewRequests() const {
        std::vector<testservers::LoggedRequest> all = server_->Requests();
        // The baseline is cast to a signed offset for iterator arithmetic. For example, with 12
        // logged requests and a baseline of 10, the last 2 are returned.
        return {all.begin() + static_cast<long>(baseline_), all.end()};
    }

    static LoopbackServer* server_;
    size_t baseline_ = 0;
    testing_support::TempFolder folder_;
};

LoopbackServer* OnlineTest::server_ = nullptr;

TEST_F(OnlineTest, DownloadSplitsTheAddressAndAlwaysUsesHttps) {
    struct Case {
        std::wstring url;
        const char* path;  // the request the server sees; null: none
    };
    // An http address and one with no scheme are still fetched over HTTPS. An address with no
    // path, an explicit port or a user part sends no request and fails.
    const Case cases[] = {
        {L"https://" + kWideHost + L"/dir/file.exe", "/dir/file.exe"},
        {L"http://" + kWideHost + L"/https-files/a.exe", "/https-files/a.exe"},
        {L"http://" + kWideHost + L"/plain.exe", "/plain.exe"},
        {kWideHost + L"/file", "/file"},
        {L"http://" + kWideHost, nullptr},
        {L"https://" + kWideHost + L":8443/file", nullptr},
        {L"https://user@" + kWideHost + L"/file", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.url));
        server_->SetRoutes({{"/dir/file.exe", {Reply(200, "a")}},
                            {"/https-files/a.exe", {Reply(200, "b")}},
                            {"/plain.exe", {Reply(200, "c")}},
                            {"/file", {Reply(200, "d")}}});
        const size_t before = server_->Requests().size();
        const std::wstring target = folder_.Path("out");
        // Each case starts without the output file, so a success can't come from a file left by
        // the case before.
        std::filesystem::remove(folder_.NativePath("out"));
        EXPECT_EQ(DownloadUrlToFile(c.url, target), c.path != nullptr);
        const auto requests = server_->Requests();
        if (c.path) {
            ASSERT_EQ(requests.size(), before + 1);
            EXPECT_EQ(requests.back().scheme, "https");
            EXPECT_EQ(requests.back().Path(), c.path);
        } else {
            EXPECT_EQ(requests.size(), before);
        }
    }
}

TEST_F(OnlineTest, BodiesArriveByteForByteWithOneAcceptAndOneAgent) {
    // The sizes are an empty body, lengths on either side of 51200 bytes, and one of 153598 bytes;
    // each must arrive whole.
    for (const size_t size : {size_t{0}, size_t{51199}, size_t{51200}, size_t{3 * 51199 + 1}}) {
        SCOPED_TRACE(size);
        const std::string body = Pattern(size);
        server_->SetRoutes({{"/body", {Reply(200, body)}}});
        const size_t before = server_->Requests().size();
        EXPECT_TRUE(HttpGetToFile(kWideHost, L"/body", folder_.Path("body"), true));
        EXPECT_EQ(folder_.ReadBytes("body"), body);
        const auto requests = server_->Requests();
        ASSERT_EQ(requests.size(), before + 1);
        // Each header is counted by a prefix test (rfind at position 0), so a request carrying a
        // second Accept or User-Agent line would be caught.
        int accepts = 0;
        int agents = 0;
        for (const std::string& line : requests.back().headerLines) {
            accepts += line.rfind("Accept:", 0) == 0;
            agents += line.rfind("User-Agent:", 0) == 0;
        }
        EXPECT_EQ(accepts, 1);
        EXPECT_EQ(agents, 1);
        // Header() gives the value without its name, so "Accept: " is put back in front before
        // comparing with the constant.
        EXPECT_EQ("Accept: " + requests.back().Header("Accept").value_or(""),
                  std::string(platform::kDownloadAccept));
        EXPECT_EQ(requests.back().Header("User-Agent"), std::string(kDownloadUserAgent));
    }
}

TEST_F(OnlineTest, FailedDownloadsKeepTheOldFileAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        Response response;
        enum { Normal, RefusedPort, WrongCertificate } setting = Normal;
    };
    // Error statuses, a body cut at 60000 of 100000 bytes, a redirect to plain HTTP on the
    // server's HTTP port, a port nothing listens on, and a rejected certificate must each make the
    // download fail.
    const Case cases[] = {
        {"401", Reply(401, "no")},
        {"404", Reply(404, "missing")},
        {"500", Reply(500, "broken")},
        {"cut body", Reply(200, Pattern(100000)).TruncatedAt(60000)},
        {"redirect to http",
         Reply(302).WithHeader(
             "Location", "http://" + kHost + ":" + std::to_string(server_->HttpPort()) + "/ok")},
        {"refused port", Reply(200, "x"), Case::RefusedPort},
        {"wrong certificate", Reply(200, "x"), Case::WrongCertificate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_->SetRoutes({{"/file", {c.response}}, {"/ok", {Reply(200, "plain")}}});
        // The port override goes into the environment. ExportHookEnvironment at the end of the
        // loop restores the normal settings for the next case.
        if (c.setting == Case::RefusedPort) {
            setenv("PLAKATO_TEST_HTTPS_PORT", std::to_string(test_support::ClosedPort()).c_str(),
                   1);
        } else if (c.setting == Case::WrongCertificate) {
            // Exporting with false is how this case makes the certificate check fail.
            server_->ExportHookEnvironment(false);
        }
        folder_.WriteBytes("Brisko2", "old updater");
        platform::HttpClient client;
        EXPECT_FALSE(DownloadUrlToFile(L"https://" + kWideHost + L"/file", folder_.Path("Brisko2"),
                                       &client));
        // The old file keeps its bytes, and the folder lists no other name, so no partial or
        // temporary file remains.
        EXPECT_EQ(folder_.ReadBytes("Brisko2"), "old updater");
        EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Brisko2"});
        server_->ExportHookEnvironment();
    }
}

TEST_F(OnlineTest, NewUpdaterFileIsExecutable) {
    server_->SetRoutes({{"/u", {Reply(200, "#!/bin/sh\n")}}});
    // Only the mode is set; the other atomic-write options keep their defaults.
    platform::AtomicFileOptions executable;
    executable.mode = 0755;
    ASSERT_TRUE(HttpGetToFile(kWideHost, L"/u", folder_.Path("u"), true, nullptr, executable));
    struct stat st;
    ASSERT_EQ(stat(folder_.NativePath("u").c_str(), &st), 0);
    // Only the owner's execute bit is checked, since the group and other bits depend on the
    // process umask.
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
}

TEST_F(OnlineTest, PageTextIsBoundedAndLatin1) {
    struct Case {
        size_t bytes;
        int limit;
        size_t expected;
    };
    // The text keeps at most `limit` characters. For example, 3000 bytes at a limit of 1024 give
    // 1024, and 1001 at 1000 give 1000. An empty page gives an empty text that still replaces
    // "old".
    const Case cases[] = {
        {3000, 1000, 1000}, {3000, 1024, 1024}, {1000, 1000, 1000},
        {1001, 1000, 1000}, {0, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " at " + std::to_string(c.limit));
        const std::string body = std::string(c.bytes, 'a');
        server_->SetRoutes({{"/page", {Reply(200, body)}}});
        std::wstring text = L"old";
        int failures = 0;
        // The last argument is called on failure; its count staying 0 shows that each of these
        // reads succeeded.
        EXPECT_TRUE(FetchUrlText(L"https://" + kWideHost + L"/page", text, c.limit, nullptr,
                                 [&] { ++failures; }));
        EXPECT_EQ(text, std::wstring(c.expected, L'a'));
        EXPECT_EQ(failures, 0);
    }
    // The byte 0xE9 is read as Latin-1, giving U+00E9, and a plain http address is read as well.
    server_->SetRoutes({{"/page", {Reply(200, "caf\xE9")}}});
    std::wstring text;
    EXPECT_TRUE(FetchUrlText(L"http://" + kWideHost + L"/page", text, 1000, nullptr, [] {}));
    EXPECT_EQ(text, L"caf\u00E9");
    // Page reads send "Plakato" as the agent, unlike the downloads, which send kDownloadUserAgent.
    EXPECT_EQ(NewRequests().back().Header("User-Agent"), "Plakato");
}

TEST_F(OnlineTest, PageThatCannotBeReadShowsTheFailureBox) {
    // The failure box is a real dialog, so it needs the images and a 96-dpi scale on a 1920 by
    // 1080 off-screen host.
    platform::InstallResourceImages();
    SetDisplayScale(96);
    platform::OffscreenHost host{{1920, 1080}, 96};
    struct Case {
        const char* name;
        bool refusedPort;
    };
    for (const Case& c : {Case{"404", false}, Case{"nothing listens", true}}) {
        SCOPED_TRACE(c.name);
        server_->SetRoutes({{"/page", {Reply(404, "error page")}}});
        if (c.refusedPort) {
            setenv("PLAKATO_TEST_HTTPS_PORT", std::to_string(test_support::ClosedPort()).c_str(),
                   1);
        }
        std::wstring title;
        std::wstring message = L"unset";
        // The script runs when the next modal window starts. It reads the box's texts, checks that
        // the box offers only OK, and closes it.
        host.ScriptModal([&](platform::Window& w) {
            auto& box = dynamic_cast<CModernUIMessageBox&>(w);
            title = box.m_title;
            message = box.m_message;
            EXPECT_EQ(box.m_button1.Text(), L"OK");
            EXPECT_FALSE(box.m_button2.IsVisible());
            box.EndDialog(1);
        });
        std::wstring text = L"kept";
        // Called without the failure argument, a failed read shows the box, and the text keeps its
        // old value.
        EXPECT_FALSE(FetchUrlText(L"https://" + kWideHost + L"/page", text, 1000));
        EXPECT_EQ(text, L"kept");
        EXPECT_EQ(title, L"Unable to connect to the server.");
        EXPECT_EQ(message, L"");
        // Restores the normal port after the refused-port case.
        server_->ExportHookEnvironment();
    }
    platform::SetImageResourceSource(nullptr);
}

TEST(MetaContent, TakesTheNamedTagsOwnContent) {
    struct Case {
        std::wstring page;
        const wchar_t* name;
        const wchar_t* expected;
    };
    // Only a tag whose name equals the given one exactly counts. Its content must lie in the same
    // tag and end with a quote, and upper-case tags aren't recognized. The content comes back as
    // written, "%s" included, and an empty page gives an empty string.
    const Case cases[] = {
        {L"<meta name=\"version\" content=\"3.01\">", L"version", L"3.01"},
        {L"<meta name=\"versionX\" content=\"9.99\"><meta name=\"version\" content=\"3.01\">",
         L"version", L"3.01"},
        {L"<meta name=\"version2\" content=\"9.99\">", L"version", L""},
        {L"<meta name=\"version\"><meta name=\"brisko\" content=\"2.02\">", L"version", L""},
        {L"<meta name=\"version\" content=\"3.01>", L"version", L""},
        {L"<META NAME=\"version\" CONTENT=\"3.01\">", L"version", L""},
        {L"<meta name=\"donatelink\" content=\"https://d/?c=%s&a=%s\">", L"donatelink",
         L"https://d/?c=%s&a=%s"},
        {L"", L"version", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMetaContent(c.page, c.name), c.expected) << platform::ToUtf8(c.page);
    }
}

// The worker against a page of the loopback server, its steps collected.
class UpdateWorkerTest : public OnlineTest {
  protected:
    // The program is always version 300. `previous` is the version that ran last, so 250 makes
    // this a first run of 300 and 300 makes it a repeat.
    UpdateCheckConfig Config(int previous = 300) {
        UpdateCheckConfig config;
        config.pageUrl = L"https://" + kWideHost + L"/plakato";
        config.updaterUrl = config.pageUrl + L"/autoupdate/Brisko2";
        config.updaterPath = folder_.Path("Brisko2");
        config.programVersion = 300;
        config.previousVersion = previous;
        return config;
    }

    std::vector<UpdateStep> Run(const UpdateCheckConfig& config) {
        platform::HttpClient client;
        std::vector<UpdateStep> steps;
        // The worker returns 1 in each run here; the collected steps are what it would hand to the
        // window.
        EXPECT_EQ(UpdateCheckThread(config, client, [&](UpdateStep s) { steps.push_back(s); }), 1);
        return steps;
    }

    // An empty version leaves out the version tag. The other tags are always present, with the
    // updater version "2.02" unless another is given.
    static std::string Page(const std::string& version, const std::string& brisko = "2.02") {
        std::string page = "<html><head>";
        if (!version.empty()) {
            page += "<meta name=\"version\" content=\"" + version + "\">";
        }
        page +=
            "<meta name=\"coverlink1\" content=\"https://c1.example/\">"
            "<meta name=\"coverlink2\" content=\"https://c2.example/\">"
            "<meta name=\"donatelink\" content=\"https://d.example/?c=%s&a=%s\">"
            "<meta name=\"brisko\" content=\"" +
            brisko + "\"></head>";
        return page;
    }

    // copy_file without options throws when the target exists, so callers remove any earlier
    // Brisko2 first.
    void InstallRealUpdater() {
        std::filesystem::copy_file(std::string(PLAKATO_BIN_DIR) + "/Brisko2",
                                   folder_.NativePath("Brisko2"));
    }

    int UpdaterDownloads() const {
        int n = 0;
        for (const auto& r : NewRequests()) {
            // Counts only this test's requests for the updater's address, from baseline_ on.
            n += r.Path() == "/plakato/autoupdate/Brisko2";
        }
        return n;
    }

    static std::vector<UpdateStep::Kind> Kinds(const std::vector<UpdateStep>& steps) {
        std::vector<UpdateStep::Kind> kinds;
        for (const UpdateStep& s : steps) {
            kinds.push_back(s.kind);
        }
        return kinds;
    }
};

using Kind = UpdateStep::Kind;

TEST_F(UpdateWorkerTest, PageDecidesWhatTheUserSees) {
    struct Case {
        std::string page;
        int previous;
        std::vector<Kind> steps;
    };
    // Puts 1100 spaces ahead of the tags. The case expects only StoreLinks, so tags that far into
    // the page give neither an offer nor About.
    const std::string late = "<html>" + std::string(1100, ' ') + Page("3.01");
    // Against program version 300, a page version of 3.01 offers the update, and 3.00 with a
    // previous run of 250 shows About. Equal or older versions, or no version, give only the
    // links.
    const Case cases[] = {
        {Page("3.01"), 300, {Kind::StoreLinks, Kind::OfferUpdate}},
        {Page("3.00"), 250, {Kind::StoreLinks, Kind::FirstRunAbout}},
        {Page("3.00"), 300, {Kind::StoreLinks}},
        {Page("2.50"), 300, {Kind::StoreLinks}},
        {Page(""), 250, {Kind::StoreLinks}},
        {late, 250, {Kind::StoreLinks}},
    };
    InstallRealUpdater();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.substr(0, 80));
        server_->SetRoutes({{"/plakato", {Reply(200, c.page)}}});
        const std::vector<UpdateStep> steps = Run(Config(c.previous));
        EXPECT_EQ(Kinds(steps), c.steps);
        // The late page's links are not checked.
        if (!steps.empty() && c.page != late) {
            EXPECT_EQ(steps[0].coverLink1, L"https://c1.example/");
            EXPECT_EQ(steps[0].coverLink2, L"https://c2.example/");
            EXPECT_EQ(steps[0].donateLink, L"https://d.example/?c=%s&a=%s");
        }
    }
}

TEST_F(UpdateWorkerTest, UpdaterIsFetchedWhenMissingOrOlder) {
    // Any whole program of this computer will do as the new updater.
    std::ifstream program("/bin/true", std::ios::binary);
    // Reads the whole file through stream iterators; the size check guards against an empty or
    // unreadable file.
    const std::string newUpdater{std::istreambuf_iterator<char>(program), {}};
    ASSERT_GT(newUpdater.size(), 4096u);
    const std::string script = "#!/bin/sh\necho new\n";
    struct Case {
        const char* name;
        bool installed;
        std::string brisko;
        Response download;
        int downloads;
        const char* afterwards;  // null: the real updater stays
    };
    const Case cases[] = {
        {"2.02 with 2.2.0.0", true, "2.02", Reply(200, newUpdater), 0, nullptr},
        {"2.2 above 2.2.0.0", true, "2.2", Reply(200, newUpdater), 1, "new"},
        {"missing", false, "2.02", Reply(200, newUpdater), 1, "new"},
        {"failed download", true, "2.2", Reply(500, "x"), 1, nullptr},
        // Only a whole program of this computer replaces the updater.
        {"not a program", true, "2.2", Reply(200, script), 1, nullptr},
        {"a cut program", true, "2.2", Reply(200, newUpdater.substr(0, newUpdater.size() / 2)), 1,
         nullptr},
        {"missing, and not a program", false, "2.02", Reply(200, script), 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own state, since InstallRealUpdater can't copy over an
        // existing file.
        std::filesystem::remove(folder_.NativePath("Brisko2"));
        if (c.installed) {
            InstallRealUpdater();
        }
        const std::string before = c.installed ? folder_.ReadBytes("Brisko2") : "";
        server_->SetRoutes({{"/plakato", {Reply(200, Page("3.00", c.brisko))}},
                            {"/plakato/autoupdate/Brisko2", {c.download}}});
        // Reset here so UpdaterDownloads counts this case's requests only.
        baseline_ = server_->Requests().size();
        Run(Config());
        EXPECT_EQ(UpdaterDownloads(), c.downloads);
        if (c.afterwards) {
            EXPECT_EQ(folder_.ReadBytes("Brisko2"), newUpdater);
            struct stat st;
            ASSERT_EQ(stat(folder_.NativePath("Brisko2").c_str(), &st), 0);
            // umask(umask(0)) reads the process mask and puts it back. The expected mode is 0755
            // with the masked bits cleared, for example 0755 under a mask of 022.
            EXPECT_EQ(st.st_mode & 0777, 0755u & ~static_cast<unsigned>(umask(umask(0))));
        } else if (c.installed) {
            EXPECT_EQ(folder_.ReadBytes("Brisko2"), before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(folder_.NativePath("Brisko2")));
        }
        // No temporary download file is left behind in any case.
        EXPECT_FALSE(std::filesystem::exists(folder_.NativePath("Brisko2.download")));
    }
}

TEST_F(UpdateWorkerTest, NoServerGivesTheFailureStepOnly) {
    InstallRealUpdater();
    // With nothing listening, the worker gives a single FailureBox step and no links step.
    setenv("PLAKATO_TEST_HTTPS_PORT", std::to_string(test_support::ClosedPort()).c_str(), 1);
    EXPECT_EQ(Kinds(Run(Config(250))), std::vector<Kind>{Kind::FailureBox});
}

TEST_F(UpdateWorkerTest, CancelEndsAWaitingCheckAtOnceWithoutSteps) {
    // The answer is delayed 60 s, so the worker is surely still waiting when it is cancelled.
    server_->SetRoutes({{"/plakato", {Reply(200, Page("3.01")).Delayed(60)}}});
    const size_t answered = server_->Answers().size();
    platform::HttpClient client;
    std::vector<UpdateStep> steps;
    const UpdateCheckConfig config = Config();
    std::thread worker(
        [&] { UpdateCheckThread(config, client, [&](UpdateStep s) { steps.push_back(s); }); });
    // Cancel once the request has reached the server.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // Polls every 10 ms, for up to 90 s, until the request is logged.
    while (NewRequests().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(NewRequests().size(), 1u);
    client.Cancel();
    worker.join();
    // The worker ended before the server answered: it did not wait for it.
    EXPECT_EQ(server_->Answers().size(), answered);
    EXPECT_TRUE(steps.empty());
}

}  // namespace
