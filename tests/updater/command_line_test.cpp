/*
 * Checks how ParseCommandLine turns a whole command line, plus a flag for a 64-bit system, into an
 * updater mode, a caller version and a relaunch flag. It also checks that a line built from
 * UpdateSwitchFormat parses back to the update mode with its version, and how JoinArguments builds
 * that line from argv.
 */
#include "updater/command_line.h"

#include <gtest/gtest.h>

#include "platform/text/format.h"

namespace {

TEST(CommandLineTest, ChoosesTheModeFromTheWholeLine) {
    struct Case {
        const wchar_t* line;
        bool system64;
        UpdaterMode mode;
        int callerVersion;
        bool relaunch;
    };
    using M = UpdaterMode;
    // Switches match without regard to case, but only as the whole line, so a trailing blank or an
    // extra word falls back to Restart. The number after '#' is read leniently: a leading blank is
    // skipped, a minus sign is kept, and no digits give 0. The "x#12" case expects 12, so the
    // number is taken after the first '#'. The media-info cases are the only ones that expect no
    // relaunch, and system64 picks between the 64-bit and 32-bit modes.
    const Case cases[] = {
        {L"", false, M::Restart, 0, true},
        {L"/restart", false, M::Restart, 0, true},
        {L"/do-some-magic", false, M::Update, 0, true},
        {L"/DO-SOME-MAGIC", false, M::Update, 0, true},
        {L"/do-some-magic#300", false, M::Update, 300, true},
        {L"/Do-Some-Magic#301", false, M::Update, 301, true},
        {L"/do-some-magic# 302", false, M::Update, 302, true},
        {L"/do-some-magic#-5", false, M::Update, -5, true},
        {L"/do-some-magic#abc", false, M::Update, 0, true},
        {L"/do-some-magic#", false, M::Update, 0, true},
        {L"x#12 /do-some-magic#300", false, M::Update, 12, true},
        {L"/do-some-magic ", false, M::Restart, 0, true},
        {L"/ws-mpwa-urwvx#300", false, M::Restart, 0, true},
        {L"/download-media-info", false, M::MediaInfo32, 0, false},
        {L"/download-media-info", true, M::MediaInfo64, 0, false},
        {L"/restore-previous-version", false, M::Restore, 0, true},
        {L"/hotfix", false, M::Hotfix, 0, true},
        {L"/HOTFIX", false, M::Hotfix, 0, true},
        {L"/hotfix x", false, M::Restart, 0, true},
    };
    for (const Case& c : cases) {
        UpdaterCommand command = ParseCommandLine(c.line, c.system64);
        // Modes are compared by ModeName so a failure prints readable names, and each message
        // carries the line.
        EXPECT_EQ(ModeName(command.mode), ModeName(c.mode)) << c.line;
        EXPECT_EQ(command.callerVersion, c.callerVersion) << c.line;
        EXPECT_EQ(command.relaunch, c.relaunch) << c.line;
    }
}

TEST(CommandLineTest, ThePlakatoSwitchSelectsUpdateWithItsVersion) {
    UpdaterCommand command = ParseCommandLine(platform::Format(UpdateSwitchFormat, 300u), false);
    EXPECT_EQ(ModeName(command.mode), L"update");
    EXPECT_EQ(command.callerVersion, 300);
}

// argv[0] is skipped, so a program name alone gives an empty line and the remaining words are
// joined with single blanks.
TEST(CommandLineTest, ArgumentsJoinWithBlanks) {
    char program[] = "Brisko2", hotfix[] = "/hotfix", word[] = "x";
    char* none[] = {program, nullptr};
    char* two[] = {program, hotfix, word, nullptr};
    EXPECT_EQ(JoinArguments(1, none), L"");
    EXPECT_EQ(JoinArguments(3, two), L"/hotfix x");
}

}  // namespace
