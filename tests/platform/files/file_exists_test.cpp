/*
 * Tests that FileExists answers true for an existing file, folder and a path over 400 bytes, and
 * false for a missing name, a link to a missing target, an overlong name, an empty path and a path
 * with an embedded NUL.
 */
#include "platform/files/file_exists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/files/temp_folder.h"

namespace {

TEST(FileExists, FilesFoldersAndFailures) {
    testing_support::TempFolder folder;
    folder.WriteBytes("Cover \xC3\xA4.jpg", "x");
    std::filesystem::create_directory(folder.NativePath("languages"));
    std::filesystem::create_symlink(folder.NativePath("gone"), folder.NativePath("dangling"));
    // Longer than Windows allowed, still within the system's own limit.
    std::string deep = "d";
    // Adds 41-byte segments until the folder path plus the relative part reach 400 bytes.
    while (folder.native().size() + deep.size() < 400) {
        deep += "/" + std::string(40, 'd');
    }
    std::filesystem::create_directories(folder.NativePath(deep));
    struct Case {
        std::wstring path;
        bool exists;
    };
    const Case cases[] = {
        {folder.Path("Cover \xC3\xA4.jpg"), true},
        {folder.Path("languages"), true},
        {folder.Path(deep), true},
        {folder.Path("Cover.jpg"), false},
        {folder.Path("dangling"), false},
        {folder.Path(std::string(5000, 'x')), false},
        {L"", false},
        {folder.Path("languages") + std::wstring(1, L'\0'), false},
    };
    for (const Case& c : cases) {
        // The path's size in the failure message tells the cases apart without printing a wide
        // string.
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path.size();
    }
}

}  // namespace
