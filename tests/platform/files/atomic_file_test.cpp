/*
 * Tests the atomic file writer. An AtomicFile writes into a hidden temporary file beside its
 * target and puts it in the target's place only when Commit succeeds; dropping it uncommitted, a
 * failed write or an unusable path leaves the target as it was. WriteFileAtomically does the same
 * for a whole buffer and takes AtomicFileOptions for the mode, refusing an existing target and
 * following a link. Each test runs in its own TempFolder and checks the folder's sorted Names, so
 * any leftover temporary shows up as an extra name.
 */
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/text/codecs.h"
#include "tests/platform/files/temp_folder.h"

namespace {

using testing_support::TempFolder;
using Names = std::vector<std::string>;

// Keeps only the permission, set-id and sticky bits (mask 07777) and drops the file-type bits, so
// the result compares with plain modes like 0750. After a failed stat the zeroed struct gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit) {
    TempFolder folder;
    folder.WriteBytes("a.cfg", "old");
    {
        platform::AtomicFile file(folder.Path("a.cfg"));
        ASSERT_TRUE(file.IsOpen()) << platform::ToUtf8(file.Error());
        EXPECT_TRUE(file.Write("new "));
        EXPECT_TRUE(file.Write("content"));
        // Until the commit the target stays as it was, and the temporary
        // file is a hidden one beside it.
        EXPECT_EQ(folder.ReadBytes("a.cfg"), "old");
        // The folder holds exactly two names here: the target and its temporary.
        const Names names = folder.Names();
        ASSERT_EQ(names.size(), 2u);
        // rfind at position 0 tests a prefix: the temporary starts with a dot, the target name and
        // a dot. It is names[0] because '.' sorts before 'a'.
        EXPECT_EQ(names[0].rfind(".a.cfg.", 0), 0u);
        EXPECT_TRUE(file.Commit());
        EXPECT_TRUE(file.Error().empty());
        EXPECT_FALSE(file.Commit());  // once only
    }
    // The scope has ended, so the committed content must also survive the object's destruction.
    EXPECT_EQ(folder.ReadBytes("a.cfg"), "new content");
    EXPECT_EQ(folder.Names(), Names{"a.cfg"});
}

TEST(AtomicFile, WithoutCommitNothingChanges) {
    TempFolder folder;
    folder.WriteBytes("a.cfg", "old");
    {
        platform::AtomicFile file(folder.Path("a.cfg"));
        EXPECT_TRUE(file.Write("half"));
    }
    EXPECT_EQ(folder.ReadBytes("a.cfg"), "old");
    EXPECT_EQ(folder.Names(), Names{"a.cfg"});
    { platform::AtomicFile file(folder.Path("new.cfg")); }
    EXPECT_EQ(folder.Names(), Names{"a.cfg"});
}

TEST(AtomicFile, WholeFileHelperCreatesAndReplaces) {
    TempFolder folder;
    EXPECT_TRUE(platform::WriteFileAtomically(folder.Path("t.dat"), "one"));
    // The length is given explicitly, so the embedded NUL is content: the write must go by size,
    // not stop at a zero byte.
    EXPECT_TRUE(platform::WriteFileAtomically(folder.Path("t.dat"), std::string("t\0o", 3)));
    EXPECT_EQ(folder.ReadBytes("t.dat"), std::string("t\0o", 3));
    // Empty content still creates the file.
    EXPECT_TRUE(platform::WriteFileAtomically(folder.Path("empty"), ""));
    EXPECT_EQ(folder.ReadBytes("empty"), "");
}

TEST(AtomicFile, Permissions) {
    TempFolder folder;
    folder.WriteBytes("Plakato", "old program");
    chmod(folder.NativePath("Plakato").c_str(), 0750);
    // With default options the replacement takes the old target's mode, 0750 here.
    ASSERT_TRUE(platform::WriteFileAtomically(folder.Path("Plakato"), "new program"));
    EXPECT_EQ(ModeOf(folder.NativePath("Plakato")), 0750u);

    platform::AtomicFileOptions fresh;
    // With keepMode off, the mode field decides even though a target with another mode exists.
    fresh.keepMode = false;
    fresh.mode = 0600;
    ASSERT_TRUE(platform::WriteFileAtomically(folder.Path("Plakato"), "newer", fresh));
    EXPECT_EQ(ModeOf(folder.NativePath("Plakato")), 0600u);

    platform::AtomicFileOptions executable;
    // A new target has no old mode to keep, so the mode option applies with keepMode at its
    // default.
    executable.mode = 0700;
    ASSERT_TRUE(platform::WriteFileAtomically(folder.Path("Brisko2"), "program", executable));
    EXPECT_EQ(ModeOf(folder.NativePath("Brisko2")), 0700u);
}

TEST(AtomicFile, NoReplaceRefusesAnExistingTarget) {
    TempFolder folder;
    folder.WriteBytes("Plakato", "kept");
    platform::AtomicFileOptions options;
    options.noReplace = true;
    std::wstring error;
    // The refusal's message must name the target.
    EXPECT_FALSE(platform::WriteFileAtomically(folder.Path("Plakato"), "other", options, &error));
    EXPECT_NE(error.find(L"Plakato"), std::wstring::npos);
    EXPECT_EQ(folder.ReadBytes("Plakato"), "kept");
    EXPECT_EQ(folder.Names(), Names{"Plakato"});
    // noReplace only refuses a taken name; a free one is written as usual.
    EXPECT_TRUE(platform::WriteFileAtomically(folder.Path("Plakato.new"), "fresh", options));
    EXPECT_EQ(folder.ReadBytes("Plakato.new"), "fresh");
}

TEST(AtomicFile, FailuresAreReportedAndLeaveTheTargetWhole) {
    TempFolder folder;
    folder.WriteBytes("a.cfg", "old");
    std::filesystem::create_directory(folder.NativePath("dir"));
    folder.WriteBytes("dir/inside", "x");
    struct Case {
        std::wstring target;
    };
    const Case cases[] = {
        {folder.Path("missing/a.cfg")},  // no such folder
        {folder.Path("a.cfg/b.cfg")},    // a file where a folder should be
        {folder.Path("dir")},            // a non-empty folder in the way
        {folder.Path("dir/")},           // no file name
        {L""},                           // no path at all
        {folder.path() + L"/a.cfg" + std::wstring(1, L'\0') + L"x"},  // NUL inside
    };
    // Each case must fail with a message. Afterwards the folder must hold only what was made
    // above, so no attempt may leave a temporary or touch a file in its way.
    for (const Case& c : cases) {
        std::wstring error;
        EXPECT_FALSE(platform::WriteFileAtomically(c.target, "new", {}, &error))
            << platform::ToUtf8(c.target);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(folder.ReadBytes("a.cfg"), "old");
    EXPECT_EQ(folder.ReadBytes("dir/inside"), "x");
    EXPECT_EQ(folder.Names(), (Names{"a.cfg", "dir"}));
}

TEST(AtomicFile, AFullDiskLeavesTheTargetWhole) {
    TempFolder folder;
    folder.WriteBytes("a.cfg", "old");
    // A file size limit makes write() fail as a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 16 bytes is far below the 1000 written next.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    platform::AtomicFile file(folder.Path("a.cfg"));
    const bool wrote = file.Write(std::string(1000, 'x'));
    const bool committed = file.Commit();
    // The limit is restored before the checks and before the folder is read, so later writes in
    // this process are not capped.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(committed);
    // After a failure the object stays failed: later writes are refused and the error is kept.
    EXPECT_FALSE(file.Write("more"));
    EXPECT_FALSE(file.Error().empty());
    EXPECT_EQ(folder.ReadBytes("a.cfg"), "old");
    EXPECT_EQ(folder.Names(), Names{"a.cfg"});
}

TEST(AtomicFile, AFolderThatCannotBeWritten) {
    TempFolder folder;
    std::filesystem::create_directory(folder.NativePath("locked"));
    folder.WriteBytes("locked/a.cfg", "old");
    chmod(folder.NativePath("locked/a.cfg").c_str(), 0666);
    // The file is writable but its folder is not, so no temporary can be made beside it. The write
    // must fail and the content stays "old".
    chmod(folder.NativePath("locked").c_str(), 0555);
    const std::wstring target = folder.Path("locked/a.cfg");
    // Runs in a child process without root rights, since root would pass over the folder's mode.
    EXPECT_FALSE(testing_support::RunWithoutPrivileges(
        [&] { return platform::WriteFileAtomically(target, "new"); }));
    EXPECT_EQ(folder.ReadBytes("locked/a.cfg"), "old");
}

TEST(AtomicFile, LeftoversOfAKilledWriteAreFoundAndRemoved) {
    TempFolder folder;
    folder.WriteBytes("Plakato.cfg", "settings");
    // Only the exact form is a leftover: a dot, the target name, a dot, sixteen lowercase hex
    // digits and ".tmp". Uppercase digits, fifteen digits, another target's name or a missing
    // leading dot do not count.
    const std::vector<std::pair<std::string, bool>> names = {
        {".Plakato.cfg.0123456789abcdef.tmp", true}, {".Plakato.cfg.0123456789ABCDEF.tmp", false},
        {".Plakato.cfg.0123456789abcde.tmp", false}, {".Other.cfg.0123456789abcdef.tmp", false},
        {"Plakato.cfg.0123456789abcdef.tmp", false},
    };
    for (const auto& [name, leftover] : names) {
        folder.WriteBytes(name, "x");
        EXPECT_EQ(platform::IsAtomicTemporaryName(name, "Plakato.cfg"), leftover) << name;
    }
    // Without a target name, a name of that form matches whatever file it belongs to.
    EXPECT_TRUE(platform::IsAtomicTemporaryName(".Other.cfg.0123456789abcdef.tmp"));
    // Removes only the leftovers of this target: the other names in the table and the target
    // itself must stay.
    platform::RemoveAtomicLeftovers(folder.Path("Plakato.cfg"));
    for (const auto& [name, leftover] : names) {
        EXPECT_EQ(std::filesystem::exists(folder.NativePath(name)), !leftover) << name;
    }
    EXPECT_EQ(folder.ReadBytes("Plakato.cfg"), "settings");
}

TEST(AtomicFile, FollowsALinkWhenAsked) {
    TempFolder folder;
    std::filesystem::create_directory(folder.NativePath("real"));
    folder.WriteBytes("real/target", "old");
    // The link's relative target is resolved from the folder the link is in.
    ASSERT_EQ(symlink("real/target", folder.NativePath("link").c_str()), 0);
    platform::AtomicFileOptions options;
    options.followLink = true;
    // With followLink the write goes to the file the link names, and the link itself stays.
    EXPECT_TRUE(platform::WriteFileAtomically(folder.Path("link"), "new", options));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.NativePath("link")));
    EXPECT_EQ(folder.ReadBytes("real/target"), "new");
    // Without followLink the link itself is replaced by a regular file, and the file it pointed to
    // keeps "new".
    EXPECT_TRUE(platform::WriteFileAtomically(folder.Path("link"), "plain"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder.NativePath("link")));
    EXPECT_EQ(folder.ReadBytes("real/target"), "new");
}

}  // namespace
