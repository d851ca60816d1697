// The About dialog on the off-screen host: its texts and links, the
// donation address, and "Check for Updates" against the loopback server.
#include "app/online/about_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "app/online/about_ids.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/message_box.h"
#include "controls/scale.h"
#include "platform/net/site_settings.h"
#include "platform/text/codecs.h"
#include "platform/ui/input.h"
#include "platform/ui/offscreen_host.h"
#include "platform/ui/open_link.h"
#include "platform/ui/resources.h"
#include "servers/loopback_server.h"
#include "tests/support/german_locale.h"
#include "tests/support/run_loop.h"

namespace {

using testservers::LoopbackServer;
using testservers::Reply;
using namespace about_id;

// Sets up the test suite. It shares one loopback server, makes a fresh off-screen host for each
// test and sets default texts at 96 DPI. It also replaces the link opener with one that records
// each link instead of opening it; TearDown puts the old opener back.
class AboutDialogTest : public ::testing::Test {
  protected:
    // The server is created once for the suite; it is deleted, and its hook environment cleared,
    // in TearDownTestSuite.
    static void SetUpTestSuite() { server_ = new LoopbackServer(600); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
        LoopbackServer::ClearHookEnvironment();
    }
    void SetUp() override {
        SetDefaultTexts();
        SetDisplayScale(96);
        platform::InstallResourceImages();
        server_->ExportHookEnvironment();
        // Version 300 is shown as V3.00 and is the version the update check compares against: 3.01
        // is newer, 3.00 and 2.99 are not.
        ProgramVersion = 300;
        // The cover and donation links start empty unless a test sets them.
        CoverLink1.clear();
        CoverLink2.clear();
        DonateLink.clear();
        // The recording opener returns true, so the dialog sees every opening as successful;
        // opened_ lists each URI in order.
        previous_ = platform::SetLinkOpener([this](const std::string& uri) {
            opened_.push_back(uri);
            return true;
        });
    }
    void TearDown() override {
        // The saved opener goes back and the image source is reset, so that later tests start from
        // the defaults.
        platform::SetLinkOpener(std::move(previous_));
        platform::SetImageResourceSource(nullptr);
        CoverLink1.clear();
        CoverLink2.clear();
        DonateLink.clear();
    }

    // Runs the dialog with `body` as its step; ends it with OK afterwards.
    int Run(const std::function<void(CAboutDialog&)>& body) {
        CAboutDialog dialog;
        host_->ScriptModal([&](platform::Window&) {
            body(dialog);
            if (dialog.IsRunning()) {
                dialog.EndDialog(platform::kIdOk);
            }
        });
        return dialog.DoModal();
    }

    void ClickCentre(CAboutDialog& d, platform::Window& control) {
        const platform::Rect r = control.WindowRect();
        // Clicks the middle of the control's window rectangle; for example, (10,20)-(50,40) is
        // clicked at (30,30).
        host_->Click(d, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }

    std::unique_ptr<platform::OffscreenHost> hostHolder_ =
        std::make_unique<platform::OffscreenHost>(platform::Size{1920, 1080}, 96);
    // This raw pointer is kept in step with hostHolder_; NewHost resets both.
    platform::OffscreenHost* host_ = hostHolder_.get();
    void NewHost() {
        // The old host is destroyed before the new one is made, so two hosts never exist at once.
        hostHolder_.reset();
        hostHolder_ = std::make_unique<platform::OffscreenHost>(platform::Size{1920, 1080}, 96);
        host_ = hostHolder_.get();
    }
    static LoopbackServer* server_;
    std::vector<std::string> opened_;
    platform::LinkOpener previous_;
};

LoopbackServer* AboutDialogTest::server_ = nullptr;

TEST_F(AboutDialogTest, ShowsVersionBuildAndTemplateTextsUntilTheLinksCome) {
    // A German desktop still reads V3.00.
    const bool german = test_support::SetGermanNumbers();
    Run([&](CAboutDialog& d) {
        EXPECT_EQ(d.Label(kVersion)->Text(), L"V3.00");
        // The build stamp: an abbreviated month name, a space-padded day, a four-digit year, then
        // hours, minutes and seconds.
        const std::wregex stamp(L"[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} - [0-9]{2}:[0-9]{2}:[0-9]{2}");
        EXPECT_TRUE(std::regex_match(d.Label(kBuild)->Text(), stamp))
            << platform::ToUtf8(d.Label(kBuild)->Text());
        EXPECT_EQ(d.m_title.Text(), L"About");
        EXPECT_EQ(d.m_checkButton.Text(), L"Check for Updates");
        EXPECT_EQ(d.Label(kAmountCaption)->Text(), L"Donate Amount:");
        EXPECT_EQ(d.Label(kAppeal)->m_fontSize, 100);
        EXPECT_TRUE(d.Label(kAppeal)->m_wordWrap);
        EXPECT_EQ(d.Label(kWebsite)->Text(), ProductWebHost);
        EXPECT_EQ(d.Label(kWebsite)->m_url,
                  std::wstring(L"https://") + ProductWebHost + L"/index.htm");
        EXPECT_EQ(d.Label(kMail)->m_url, std::wstring(L"mailto:") + ContactMailAddress);
        EXPECT_EQ(d.Label(kMail)->m_textColor, 0x7AD5FFu);
        for (int id : {kCoverSite1, kCoverSite2}) {
            EXPECT_FALSE(d.Label(id)->m_isLink);
            EXPECT_NE(d.Label(id)->m_textColor, 0x7AD5FFu);
        }
        EXPECT_EQ(d.Label(kCoverSite1)->Text(), CoverSiteHost1);
        EXPECT_EQ(d.Label(kCoverSite2)->Text(), CoverSiteHost2);
        ASSERT_EQ(d.m_amountCombo.m_items.size(), 7u);
        EXPECT_EQ(d.m_amountCombo.m_items[d.m_amountCombo.m_curSel], L"5 Dollar");
        // With no cover link set, the label stays plain, so this click must open nothing.
        ClickCentre(d, *d.Label(kCoverSite1));
    });
    if (german) {
        std::setlocale(LC_NUMERIC, "C");
    }
    EXPECT_TRUE(opened_.empty());
}

TEST_F(AboutDialogTest, CoverSitesAreLinksOnlyForWebAddresses) {
    CoverLink1 = L"https://c1.example/covers";
    // Only web addresses become links: a file: URI stays plain text, and clicking it opens
    // nothing.
    CoverLink2 = L"file:///bin/sh";
    Run([&](CAboutDialog& d) {
        EXPECT_TRUE(d.Label(kCoverSite1)->m_isLink);
        EXPECT_EQ(d.Label(kCoverSite1)->m_textColor, 0x7AD5FFu);
        EXPECT_EQ(d.Label(kCoverSite1)->Text(), CoverLink1);
        EXPECT_FALSE(d.Label(kCoverSite2)->m_isLink);
        EXPECT_EQ(d.Label(kCoverSite2)->Text(), CoverLink2);
        ClickCentre(d, *d.Label(kCoverSite1));
        ClickCentre(d, *d.Label(kCoverSite2));
    });
    EXPECT_EQ(opened_, std::vector<std::string>{"https://c1.example/covers"});
}

TEST_F(AboutDialogTest, DonationOpensTheAddressWithCurrencyAndAmount) {
    struct Case {
        std::wstring link;
        int index;
        const char* opened;  // null: nothing
    };
    // In the opened address, %% becomes a single %, and the two %s take the currency and the
    // amount.
    const std::wstring format = L"https://d.example/?c=%s&a=%s&p=%%";
    // Indices 0 to 2 are euro amounts and 3 to 6 dollar amounts, and index 6 gives amount 0. In a
    // link with more placeholders, only the first two %s are filled; the rest stay literal. A
    // non-web or empty link opens nothing.
    const Case cases[] = {
        {format, 0, "https://d.example/?c=EUR&a=1&p=%"},
        {format, 2, "https://d.example/?c=EUR&a=10&p=%"},
        {format, 3, "https://d.example/?c=USD&a=1&p=%"},
        {format, 6, "https://d.example/?c=USD&a=0&p=%"},
        {L"https://d.example/?c=%s&a=%s&x=%s&n=%n", 1, "https://d.example/?c=EUR&a=5&x=%s&n=%n"},
        {L"file:///bin/sh", 0, nullptr},
        {L"", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        DonateLink = c.link;
        opened_.clear();
        Run([&](CAboutDialog& d) {
            d.m_amountCombo.m_curSel = c.index;
            ClickCentre(d, d.m_donateImage);
        });
        if (c.opened) {
            EXPECT_EQ(opened_, std::vector<std::string>{c.opened});
        } else {
            EXPECT_TRUE(opened_.empty());
        }
    }
}

TEST_F(AboutDialogTest, CheckForUpdatesReadsTheHomePage) {
    struct Case {
        const char* name;
        std::string page;
        const wchar_t* title;  // null: no box
    };
    const std::string tag = "<meta name=\"version\" content=\"";
    // 967 spaces plus the 30-character tag reach character 997, which leaves room for only "3.0"
    // of the value. A page with no tag shows no box, and an empty page, served as a 404, shows the
    // connection error.
    const Case cases[] = {
        {"3.01", tag + "3.01\">", L"A new version of Plakato is available."},
        {"3.00", tag + "3.00\">", L"You already have the latest version."},
        {"2.99", tag + "2.99\">", L"You already have the latest version."},
        {"two blanks", "<meta name=\"version\"  content=\"3.01\">",
         L"You already have the latest version."},
        {"3.015", tag + "3.015\">", L"A new version of Plakato is available."},
        {"no tag", "<html>nothing</html>", nullptr},
        // Only "3.0" of the value lies within the 1000 characters read.
        // Only "3.0" of the value lies within the 1000 characters read.
        {"tag at the end", std::string(967, ' ') + tag + "3.01\">",
         L"You already have the latest version."},
        {"error page", "", L"Unable to connect to the server."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // NewHost gives each case an empty host, so each case scripts its own message box.
        NewHost();
        server_->SetRoutes(
            {{"/index.htm", {c.page.empty() ? Reply(404, "gone") : Reply(200, c.page)}}});
        const size_t before = server_->Requests().size();
        std::vector<std::wstring> titles;
        Run([&](CAboutDialog& d) {
            // Each box the check opens records its title and is closed at once.
            host_->ScriptModal([&](platform::Window& w) {
                titles.push_back(dynamic_cast<CModernUIMessageBox&>(w).m_title);
                dynamic_cast<platform::Dialog&>(w).EndDialog(1);
            });
            ClickCentre(d, d.m_checkButton);
            EXPECT_TRUE(test_support::RunLoopUntil([&] {
                // Waits for a box or, when no box is expected, for the request to reach the
                // server.
                return !titles.empty() || (server_->Requests().size() > before && !c.title);
            }));
            // The loop runs another 100 ms, so a late, unexpected box would still show up in
            // titles.
            test_support::RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
        });
        if (c.title) {
            EXPECT_EQ(titles, std::vector<std::wstring>{c.title});
        } else {
            EXPECT_TRUE(titles.empty());
        }
        // Every case must have asked for /index.htm.
        EXPECT_EQ(server_->Requests().back().Path(), "/index.htm");
    }
}

// A check that finds no version must not leave the button stuck: a second press must send a second
// request.
TEST_F(AboutDialogTest, CheckRunsAgainAfterAPageWithoutVersion) {
    server_->SetRoutes({{"/index.htm", {Reply(200, "<html>nothing</html>")}}});
    const size_t before = server_->Requests().size();
    Run([&](CAboutDialog& d) {
        for (size_t press = 1; press <= 2; ++press) {
            // A press while the last check still runs does nothing: pressed
            // again until the check goes out.
            EXPECT_TRUE(test_support::RunLoopUntil([&] {
                // Stops once this press's request has arrived: before + 1 for the first press,
                // before + 2 for the second.
                if (server_->Requests().size() == before + press) {
                    return true;
                }
                ClickCentre(d, d.m_checkButton);
                return false;
            }));
        }
    });
    EXPECT_EQ(server_->Requests().size(), before + 2);
}

// While the reply is held back, the dialog's loop keeps running, and the dialog closes without
// waiting for the reply.
TEST_F(AboutDialogTest, SlowServerLeavesTheDialogAnsweringAndClosingAtOnce) {
    server_->SetRoutes(
        {{"/index.htm", {Reply(200, "<meta name=\"version\" content=\"3.01\">").Delayed(60)}}});
    const size_t before = server_->Requests().size();
    const size_t answered = server_->Answers().size();
    Run([&](CAboutDialog& d) {
        ClickCentre(d, d.m_checkButton);
        EXPECT_TRUE(
            test_support::RunLoopUntil([&] { return server_->Requests().size() > before; }));
        // The loop goes on: work posted to the dialog runs and it repaints.
        bool ran = false;
        d.Post([&] { ran = true; });
        d.Label(kVersion)->SetText(L"V9.99");
        EXPECT_TRUE(test_support::RunLoopUntil([&] { return ran; }));
        // Rendering after SetText checks that the dialog paints while the request is still open.
        host_->Render(d);
    });
    // The dialog closed before the server answered: closing did not wait.
    EXPECT_EQ(server_->Answers().size(), answered);
}

TEST_F(AboutDialogTest, EnterAndEscapeEndIt) {
    struct Case {
        unsigned key;
    };
    // Return and Escape each end the modal run on their own, before Run falls back to OK.
    for (const Case& c : {Case{platform::kKeyReturn}, Case{platform::kKeyEscape}}) {
        bool running = true;
        Run([&](CAboutDialog& d) {
            host_->Key(d, c.key);
            running = d.IsRunning();
        });
        EXPECT_FALSE(running);
    }
}

}  // namespace
