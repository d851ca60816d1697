/*
 * Tests CopyFileNoReplace, which copies a file to a new name or answers false with errno set. Each
 * case builds a fresh folder with a 0750 program file, a link to it and a subfolder, then copies
 * one of them to "copy". It checks the content and mode on success, errno and the absence of
 * "copy" on failure, and the sorted folder names in both cases.
 */
#include "platform/files/copy_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/platform/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A copy is whole with its source's permissions; a taken name, a link, a
// folder or a missing source leave the target as it was and nothing
// beside it.
TEST(CopyFileNoReplace, CopiesWholeOrLeavesAllAsItWas) {
    // from is the source name in the fresh folder; error is the errno expected when ok is false.
    struct Case {
        const char* from;
        bool ok;
        int error;
    };
    const Case cases[] = {
        {"program", true, 0},
        {"link", false, ELOOP},
        {"folder", false, EINVAL},
        {"missing", false, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        testing_support::TempFolder folder;
        // More than one read's worth.
        const std::string bytes(200000, 'p');
        folder.WriteBytes("program", bytes);
        fs::permissions(folder.NativePath("program"), fs::perms(0750));
        fs::create_symlink("program", folder.NativePath("link"));
        fs::create_directory(folder.NativePath("folder"));
        // Cleared so that a value left by an earlier call cannot satisfy the errno check.
        errno = 0;
        EXPECT_EQ(platform::CopyFileNoReplace(folder.NativePath(c.from), folder.NativePath("copy")),
                  c.ok);
        if (c.ok) {
            EXPECT_EQ(folder.ReadBytes("copy"), bytes);
            EXPECT_EQ(fs::status(folder.NativePath("copy")).permissions(), fs::perms(0750));
        } else {
            EXPECT_EQ(errno, c.error);
            EXPECT_FALSE(fs::exists(folder.NativePath("copy")));
        }
        std::vector<std::string> names = {"folder", "link", "program"};
        if (c.ok) {
            // "copy" sorts before the other names, so it goes first.
            names.insert(names.begin(), "copy");
        }
        EXPECT_EQ(folder.Names(), names);
    }
}

TEST(CopyFileNoReplace, ATakenNameIsLeftAlone) {
    testing_support::TempFolder folder;
    folder.WriteBytes("program", "new");
    folder.WriteBytes("copy", "there before");
    // Cleared for the same reason as above: the check must see this call's errno.
    errno = 0;
    EXPECT_FALSE(
        platform::CopyFileNoReplace(folder.NativePath("program"), folder.NativePath("copy")));
    // A taken name gives EEXIST, and its bytes stay as they were.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(folder.ReadBytes("copy"), "there before");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"copy", "program"}));
}

}  // namespace
