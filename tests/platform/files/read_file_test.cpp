/*
 * Tests ReadFileBytes, which fills a string with a whole file's bytes and answers whether it
 * could, and GetExecutablePath.
 */
#include "platform/files/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files/executable_path.h"
#include "platform/text/codecs.h"
#include "tests/platform/files/temp_folder.h"

namespace {

using testing_support::TempFolder;

TEST(ReadFileBytes, WholeFilesAndFailures) {
    TempFolder folder;
    const std::string data("a\0b\xFF", 4);
    folder.WriteBytes("data", data);
    folder.WriteBytes("empty", "");
    folder.WriteBytes("big", std::string(100, 'x'));
    std::filesystem::create_directory(folder.NativePath("dir"));
    mkfifo(folder.NativePath("fifo").c_str(), 0600);

    // Prefilled so that each check shows the old content is replaced, not appended to.
    std::string bytes = "before";
    EXPECT_TRUE(platform::ReadFileBytes(folder.Path("data"), bytes));
    EXPECT_EQ(bytes, data);
    EXPECT_TRUE(platform::ReadFileBytes(folder.Path("empty"), bytes));
    EXPECT_EQ(bytes, "");

    for (const char* name : {"missing", "dir", "fifo"}) {
        bytes = "before";
        EXPECT_FALSE(platform::ReadFileBytes(folder.Path(name), bytes)) << name;
        // On failure the output is emptied rather than left as it was.
        EXPECT_EQ(bytes, "") << name;
    }
    // The third argument is a size limit: exactly 100 bytes passes, while 99 fails and again
    // empties the output.
    EXPECT_TRUE(platform::ReadFileBytes(folder.Path("big"), bytes, 100));
    EXPECT_FALSE(platform::ReadFileBytes(folder.Path("big"), bytes, 99));
    EXPECT_EQ(bytes, "");
}

TEST(ExecutablePath, NamesThisTest) {
    const std::wstring path = platform::GetExecutablePath();
    // Compared with the canonical form of /proc/self/exe, so every link in the expected path is
    // resolved.
    EXPECT_EQ(path, platform::FromUtf8(std::filesystem::canonical("/proc/self/exe").string()));
    EXPECT_NE(path.find(L"platform_files_test"), std::wstring::npos);
}

}  // namespace
