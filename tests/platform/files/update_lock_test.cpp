// The lock on an installation that lets one update at a time work on it:
// one holder, nothing left behind, nothing else taken for the lock file,
// and a start that leaves a journal alone while another program holds it.
#include "platform/files/update_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/platform/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::UpdateLock;
using State = UpdateLock::State;
using testing_support::RunWithoutPrivileges;
using testing_support::TempFolder;

TEST(UpdateLock, OneHolderAtATimeAndNothingStaysBehind) {
    TempFolder folder;
    {
        const UpdateLock first(folder.native());
        EXPECT_EQ(first.state(), State::Held);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{platform::kUpdateLockName});
        const UpdateLock second(folder.native());
        EXPECT_EQ(second.state(), State::Busy);
    }
    EXPECT_TRUE(folder.Names().empty());

    // The file a killed holder left is taken, and removed afterwards.
    folder.WriteBytes(platform::kUpdateLockName, "");
    {
        const UpdateLock lock(folder.native());
        EXPECT_EQ(lock.state(), State::Held);
    }
    EXPECT_TRUE(folder.Names().empty());
}

// Each holder removes the file as it lets go, while others have it open:
// however they interleave, no two hold the lock together.
TEST(UpdateLock, TakersThatMeetALeavingHolderNeverHoldItTogether) {
    TempFolder folder;
    constexpr int kTakers = 4;
    constexpr int kHolds = 100;
    std::atomic<int> inside = 0;
    std::atomic<int> together = 0;
    std::atomic<int> unavailable = 0;
    std::vector<std::thread> takers;
    for (int taker = 0; taker < kTakers; ++taker) {
        takers.emplace_back([&] {
            for (int held = 0; held < kHolds;) {
                const UpdateLock lock(folder.native());
                if (lock.state() == State::Unavailable) {
                    ++unavailable;
                    return;
                }
                if (lock.state() == State::Held) {
                    together += inside.fetch_add(1) != 0 ? 1 : 0;
                    std::this_thread::yield();
                    --inside;
                    ++held;
                }
            }
        });
    }
    for (std::thread& taker : takers) {
        taker.join();
    }
    EXPECT_EQ(together, 0);
    EXPECT_EQ(unavailable, 0);
    EXPECT_TRUE(folder.Names().empty());
}

// Anything but a regular file under the lock's name is refused at once and
// left as it is: no link is followed, no FIFO waited on.
TEST(UpdateLock, ANameThatIsNoFileIsNoLock) {
    TempFolder outside;
    outside.WriteBytes("target", "kept");
    const std::string target = outside.NativePath("target");
    const std::string missing = outside.NativePath("missing");
    struct Case {
        const char* name;
        std::function<int(const char*)> make;
    };
    const Case cases[] = {
        {"folder", [](const char* path) { return mkdir(path, 0755); }},
        {"link to a file", [&](const char* path) { return symlink(target.c_str(), path); }},
        {"link to no file", [&](const char* path) { return symlink(missing.c_str(), path); }},
        {"FIFO", [](const char* path) { return mkfifo(path, 0644); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.NativePath(platform::kUpdateLockName);
        ASSERT_EQ(c.make(path.c_str()), 0);
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        {
            const UpdateLock lock(folder.native());
            EXPECT_EQ(lock.state(), State::Unavailable);
            EXPECT_NE(lock.Error(), 0);
        }
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(outside.Names(), std::vector<std::string>{"target"});
        EXPECT_EQ(outside.ReadBytes("target"), "kept");
    }
}

// A system-wide installation: the user may not write in it, but the lock
// file Brisko2 made there locks read only, against Brisko2 too.
TEST(UpdateLock, AFolderTheUserCannotWriteLocksThroughTheFileInIt) {
    TempFolder root;
    const std::string folder = root.NativePath("app");
    ASSERT_TRUE(fs::create_directory(folder));
    chmod(folder.c_str(), 0755);
    auto stateWithoutPrivileges = [&](State expected) {
        return RunWithoutPrivileges([&] { return UpdateLock(folder).state() == expected; });
    };
    chmod(folder.c_str(), 0555);
    EXPECT_TRUE(stateWithoutPrivileges(State::Unavailable));
    EXPECT_TRUE(fs::is_empty(folder));

    chmod(folder.c_str(), 0755);
    root.WriteBytes("app/" + std::string(platform::kUpdateLockName), "");
    chmod(folder.c_str(), 0555);
    EXPECT_TRUE(stateWithoutPrivileges(State::Held));
    {
        const UpdateLock brisko2(folder);
        ASSERT_EQ(brisko2.state(), State::Held);
        EXPECT_TRUE(stateWithoutPrivileges(State::Busy));
    }
    chmod(folder.c_str(), 0755);
}

// Plakato's start: without a journal nothing is made, not even the lock
// file; with one, under a live lock, nothing is read or changed.
TEST(RecoverInterruptedUpdateUnlessBusy, LeavesTheFolderAloneWithoutAJournalOrWhileLocked) {
    TempFolder folder;
    EXPECT_EQ(platform::RecoverInterruptedUpdateUnlessBusy(folder.native()),
              platform::UpdateRecovery::Nothing);
    EXPECT_TRUE(folder.Names().empty());

    const std::string journal = "the journal of a live commit\n";
    folder.WriteBytes(platform::kUpdateJournalName, journal);
    folder.WriteBytes("a.txt", "a");
    const UpdateLock brisko2(folder.native());
    ASSERT_EQ(brisko2.state(), State::Held);
    EXPECT_EQ(platform::RecoverInterruptedUpdateUnlessBusy(folder.native()),
              platform::UpdateRecovery::Nothing);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{platform::kUpdateJournalName,
                                                        platform::kUpdateLockName, "a.txt"}));
    EXPECT_EQ(folder.ReadBytes(platform::kUpdateJournalName), journal);
    EXPECT_EQ(folder.ReadBytes("a.txt"), "a");
}

}  // namespace
