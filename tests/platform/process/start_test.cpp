/*
 * Tests StartProgram and ElevatingUser on real child processes. The fixture's Run starts /bin/sh
 * -c with a script and extra arguments in a fresh folder that everyone may write, waits for the
 * child and reads back the file "out" the script wrote there. lastPid_ keeps the child's pid so
 * tests can compare it with what the child reports about itself. Cases that start a program as
 * another user need root, and skip themselves or that case otherwise.
 */
#include "platform/process/start.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class StartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "start.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Open to everybody, so that a program started as another user can
        // write its answer here.
        chmod(dir_.c_str(), 0777);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs `script` under /bin/sh, waits for it and returns what it wrote to
    // the file "out".
    std::string Run(const std::string& script, const std::vector<std::string>& extra = {},
                    const platform::UserIdentity* user = nullptr) {
        // With sh -c, the word after the script becomes $0 ("sh") and the extra arguments become
        // $1 onwards.
        std::vector<std::string> args = {"-c", script, "sh"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        std::optional<pid_t> pid = platform::StartProgram("/bin/sh", args, dir_, user, &error);
        EXPECT_TRUE(pid) << error;
        if (!pid)
            return "";
        lastPid_ = *pid;
        int status = 0;
        // Reaping the child before reading ensures "out" is complete.
        EXPECT_EQ(waitpid(*pid, &status, 0), *pid);
        std::ifstream in(dir_ / "out");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
    pid_t lastPid_ = 0;
};

TEST_F(StartTest, ArgumentsReachTheProgramAsTheyAre) {
    // Spaces, a command substitution, ";" and "*" come back word for word and no file "x" appears,
    // so no shell parsed the arguments on the way.
    std::string out = Run("printf '%s\\n' \"$@\" > out", {"a b", "$(touch x)", ";", "*"});
    EXPECT_EQ(out, "a b\n$(touch x)\n;\n*\n");
    EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(StartTest, RunsInItsOwnSessionInTheGivenFolder) {
    // Field 6 of /proc/<pid>/stat is the session id, which equals the shell's own pid only when
    // the program leads a new session. pwd is compared with the canonical path because the
    // temporary folder's path may contain symlinks.
    std::string out = Run("pwd > out; cut -d' ' -f6 /proc/$$/stat >> out");
    EXPECT_EQ(out, fs::canonical(dir_).string() + "\n" + std::to_string(lastPid_) + "\n");
}

TEST_F(StartTest, AMissingProgramOrFolderIsReported) {
    std::string error;
    EXPECT_FALSE(platform::StartProgram((dir_ / "none").string(), {}, dir_, nullptr, &error));
    EXPECT_NE(error.find((dir_ / "none").string()), std::string::npos);
    // A missing working folder also makes the start fail.
    EXPECT_FALSE(platform::StartProgram("/bin/sh", {}, (dir_ / "none").string(), nullptr, &error));
}

TEST_F(StartTest, TheProgramStartsWithSigxfszsDefaultAction) {
    // Ignored here, so that writes past a file-size limit fail instead.
    void (*before)(int) = std::signal(SIGXFSZ, SIG_IGN);
    const platform::UserIdentity nobody{65534, 65534, {65534}, {"HOME=/"}};
    const platform::UserIdentity* const users[] = {&nobody, nullptr};
    for (const platform::UserIdentity* user : users) {
        if (user && geteuid() != 0)
            continue;  // starting as another user needs root
        SCOPED_TRACE(user ? "as another user" : "as we run");
        fs::remove(dir_ / "out");
        const std::string out = Run("grep '^SigIgn:' /proc/$$/status > out", {}, user);
        ASSERT_EQ(out.rfind("SigIgn:", 0), 0u) << out;
        // Skips the 7 characters of "SigIgn:" and reads the hexadecimal mask, in which signal n is
        // bit n - 1.
        const unsigned long long ignored = std::stoull(out.substr(7), nullptr, 16);
        EXPECT_EQ(ignored & (1ull << (SIGXFSZ - 1)), 0u) << out;
    }
    std::signal(SIGXFSZ, before);
}

TEST_F(StartTest, RunsAsAnotherUser) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    // MARK, given only in the identity's environment, must reach the program as well as the new
    // uid and gid.
    platform::UserIdentity nobody{65534, 65534, {65534}, {"HOME=/", "MARK=seen"}};
    EXPECT_EQ(Run("id -u > out; id -g >> out; echo $MARK >> out", {}, &nobody),
              "65534\n65534\nseen\n");

    std::string error;
    EXPECT_FALSE(platform::StartProgram((dir_ / "none").string(), {}, dir_, &nobody, &error));
    // When the program is missing and a user is given, the error still carries the system's reason
    // for the failure.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(StartTest, TheElevatingUserComesFromPkexec) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    setenv("DISPLAY", ":42", 1);
    struct Case {
        const char* value;  // nullptr: unset
        bool found;
    };
    // Only "65534" names a user. Unset, empty, "0", text, a number followed by text and "4000000"
    // give none.
    const Case cases[] = {{nullptr, false},  {"", false},        {"0", false},   {"abc", false},
                          {"65534x", false}, {"4000000", false}, {"65534", true}};
    for (const Case& c : cases) {
        if (c.value) {
            setenv("PKEXEC_UID", c.value, 1);
        } else {
            unsetenv("PKEXEC_UID");
        }
        std::optional<platform::UserIdentity> user = platform::ElevatingUser();
        ASSERT_EQ(user.has_value(), c.found) << (c.value ? c.value : "unset");
        if (user) {
            EXPECT_EQ(user->uid, 65534u);
            EXPECT_EQ(user->gid, 65534u);
            const std::vector<std::string>& env = user->environment;
            // HOME and USER come from uid 65534's account; DISPLAY is copied from this process's
            // environment.
            for (const char* expected : {"HOME=/nonexistent", "USER=nobody", "DISPLAY=:42"}) {
                EXPECT_NE(std::find(env.begin(), env.end(), expected), env.end()) << expected;
            }
        }
    }
    unsetenv("PKEXEC_UID");
    unsetenv("DISPLAY");
}

}  // namespace
