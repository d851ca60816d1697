// The walk over a script's lines, for the lines that need no server.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_folder.h"
#include "updater/scripted_message_box.h"
#include "updater/update_script.h"

namespace {

namespace fs = std::filesystem;

class ScriptWalkTest : public ::testing::Test {
  protected:
    // Canonicalizing the root keeps symlinked parts out of the app folder path. Every file holds
    // its own name, so a move or a copy shows in where that text ends up.
    void SetUp() override {
        app_ = fs::canonical(root_.path()).wstring() + L"/app";
        for (const char* name :
             {"r300", "r301", "r999", "c", "exists", "c2", "d", "d2", "d3", "m", "keep"}) {
            root_.Write(std::string("app/") + name, name);
        }
        // The victim file lies beside the app folder, not inside it.
        root_.Write("victim", "victim");
        run_.profile = PlakatoProfile();
        run_.appFolder = app_;
        run_.host = L"updates.plakato.example";
        run_.box = &box_;
    }
    std::string App(const std::string& name) { return root_.Read("app/" + name); }

    TestFolder root_;
    std::wstring app_;
    ScriptedMessageBox box_{{}};
    UpdaterRun run_;
};

TEST_F(ScriptWalkTest, UpdateModeAppliesNewerLines) {
    run_.mode = UpdaterMode::Update;
    // With caller version 300, the #300 line is skipped, while the #301 line and unnumbered lines,
    // which count as 999, are run.
    run_.callerVersion = 300;
    const std::wstring script =
        L"#rename:\"%AppFolder%/r300\" \"%AppFolder%/r300.new\" #300\r\n"
        L"#rename:\"%AppFolder%/r301\" \"%AppFolder%/r301.new\" #301\r\n"
        L"#rename:\"r999\" \"r999.new\"\r\n"
        L"\r\n"
        L"#whatsnew:\"Better covers\" #400\r\n"
        L"#copy:\"c\" \"sub/../c.copy\"\r\n"
        L"#copy:\"c\" \"exists\"\r\n"
        L"#rename:\"c2\" \"exists\"\r\n"
        L"#delete:\"d\"\r\n"
        L"#Delete:\"d2\"\r\n"
        L"#delete: \"d3\"\r\n"
        L"#mediainfo64:\"m\" \"m\"\r\n"
        L"#delete:\"%AppFolder%/../victim\"\r\n"
        L"#rename:\"keep\" \"/tmp/keep\"\r\n"
        L"#delete:\"keep\" #12\r\n"
        // Empty arguments name nothing: passed over without a box.
        L"#delete:\"\r\n"
        L"#delete:\"\" #500\r\n"
        L"#rename:\"keep\" \"\"\r\n"
        L"#copy:\"\" \"keep2\"\r\n";
    EXPECT_EQ(RunScriptText(script, run_), ScriptOutcome::Applied);

    // Copy and rename never overwrite an existing file. Keywords that differ in case or spacing do
    // nothing, and #delete:"keep" #12 is too old to run.
    const std::pair<const char*, const char*> expected[] = {
        {"r300", "r300"},     {"r300.new", "<missing>"},
        {"r301.new", "r301"}, {"r999.new", "r999"},
        {"c.copy", "c"},      {"c", "c"},
        {"exists", "exists"}, {"c2", "c2"},
        {"d", "<missing>"},   {"d2", "d2"},
        {"d3", "d3"},         {"m", "m"},
        {"keep", "keep"},
    };
    for (const auto& [name, content] : expected) {
        EXPECT_EQ(App(name), content) << name;
    }
    EXPECT_EQ(root_.Read("victim"), "victim");
    // One box names the first refused line and counts the others.
    ASSERT_EQ(box_.shown().size(), 1u);
    // The delete reaching outside the app folder is the first refused line; one more refused line
    // is counted rather than quoted.
    EXPECT_NE(box_.shown()[0].text.find(L"#delete:\"%AppFolder%/../victim\""), std::wstring::npos);
    EXPECT_TRUE(box_.shown()[0].text.ends_with(L"\n\rand 1 more such lines"));
    EXPECT_EQ(box_.shown()[0].buttons, BoxButtons::Ok);
}

TEST_F(ScriptWalkTest, MediaInfoModesTouchOnlyTheirLines) {
    // In MediaInfo64 mode none of these lines changes a file or shows a box, not even
    // #mediainfo32.
    run_.mode = UpdaterMode::MediaInfo64;
    EXPECT_EQ(RunScriptText(L"#delete:\"d\"\r\n"
                            L"#rename:\"c\" \"c.new\"\r\n"
                            L"#replace:\"m\" \"m\"\r\n"
                            L"#mediainfo32:\"m\" \"m\"\r\n",
                            run_),
              ScriptOutcome::Applied);
    EXPECT_EQ(App("d"), "d");
    EXPECT_EQ(App("c"), "c");
    EXPECT_EQ(App("m"), "m");
    EXPECT_TRUE(box_.shown().empty());
}

TEST_F(ScriptWalkTest, EmptyScriptsChangeNothing) {
    run_.mode = UpdaterMode::Update;
    // The last script lacks a CR LF, and its only line is not run, so d survives.
    for (const wchar_t* script : {L"", L"\r\n\r\n", L"garbage\r\n", L"#delete:\"d\""}) {
        EXPECT_EQ(RunScriptText(script, run_), ScriptOutcome::Applied);
        EXPECT_EQ(App("d"), "d");
    }
}

}  // namespace
