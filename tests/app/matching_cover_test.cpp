/*
 * Tests that swap a front cover's path for its matching back cover's path. ReplaceFoldAZ is
 * checked on bare strings, and FindMatchingCover is checked against real files. For the file
 * tests, the fixture moves the working directory into a fresh temporary folder, so the names are
 * relative and the folder's own random path plays no part in the matching.
 */
#include "app/matching_cover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/files/temp_folder.h"

namespace {

using testing_support::TempFolder;
using Items = std::vector<std::wstring>;

// The two lists pair by position: "-f" with "-b", " - f" with " - b" and "front" with "back".
// Pairs are tried in this order.
const Items kMain = {L"-f", L" - f", L"front"};
const Items kSecond = {L"-b", L" - b", L"back"};

TEST(MatchingCover, ReplacesOnThePathAsWritten) {
    struct Case {
        const wchar_t* path;
        const wchar_t* pattern;
        const wchar_t* replacement;
        const wchar_t* result;
    };
    // Matching ignores letter case: pattern "-f" matches "-F". Every occurrence is replaced,
    // folder names included, and the replacement is written as given. An empty pattern replaces
    // nothing, and the letters after a non-ASCII one are still matched.
    const Case cases[] = {
        {L"/Scans/Album-F.jpg", L"-f", L"-b", L"/Scans/Album-b.jpg"},
        {L"/Front Covers/x-FRONT.png", L"front", L"back", L"/back Covers/x-back.png"},
        {L"/a/b.jpg", L"front", L"back", L"/a/b.jpg"},
        {L"/a/b.jpg", L"", L"back", L"/a/b.jpg"},
        {L"/ÄFront.jpg", L"FRONT", L"back", L"/Äback.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceFoldAZ(c.path, c.pattern, c.replacement), c.result) << c.path;
    }
}

// Patterns are replaced in the folder names too, and the test folder's random
// name may hold one: the files are named from inside their folder.
class MatchingCoverFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saves the working directory before changing it, so TearDown can put it back for the
        // tests after this one.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder.native());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    TempFolder folder;
    std::filesystem::path previous_;
};

TEST_F(MatchingCoverFiles, FindsTheFirstExistingFile) {
    folder.WriteBytes("Album-F.jpg", "x");
    folder.WriteBytes("Album-b.jpg", "x");
    folder.WriteBytes("Disc - F.png", "x");
    folder.WriteBytes("Disc - b.png", "x");
    EXPECT_EQ(FindMatchingCover(L"Album-F.jpg", kMain, kSecond), L"Album-b.jpg");
    // "-f" gives no file, so " - f" is tried next.
    EXPECT_EQ(FindMatchingCover(L"Disc - F.png", kMain, kSecond), L"Disc - b.png");
    EXPECT_EQ(FindMatchingCover(L"Lonely-f.jpg", kMain, kSecond), std::nullopt);
}

TEST_F(MatchingCoverFiles, TheSecondCoversNameMayDifferInCase) {
    folder.WriteBytes("Album-f.jpg", "x");
    folder.WriteBytes("album-B.JPG", "x");
    folder.WriteBytes("Exact-f.jpg", "x");
    folder.WriteBytes("EXACT-B.jpg", "x");
    folder.WriteBytes("Exact-b.jpg", "x");
    folder.WriteBytes("Self-f.jpg", "x");
    struct Case {
        const wchar_t* cover;
        std::vector<std::wstring> main, second;
        std::optional<std::wstring> expected;
    };
    const Case cases[] = {
        {L"Album-f.jpg", kMain, kSecond, L"album-B.JPG"},
        {L"Exact-f.jpg", kMain, kSecond, L"Exact-b.jpg"},  // the name as written first
        {L"Self-f.jpg", {L"-f"}, {L"-F"}, std::nullopt},   // never the cover itself
        {L"Album-F.JPG", kMain, kSecond, L"album-B.JPG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindMatchingCover(c.cover, c.main, c.second), c.expected) << c.cover;
    }
    // In a folder (relative: the test folder's own name is random and may
    // hold a pattern itself).
    ASSERT_EQ(mkdir("Scans", 0700), 0);
    folder.WriteBytes("Scans/Album-f.jpg", "x");
    folder.WriteBytes("Scans/ALBUM-b.jpg", "x");
    EXPECT_EQ(FindMatchingCover(L"Scans/Album-f.jpg", kMain, kSecond), L"Scans/ALBUM-b.jpg");
}

TEST_F(MatchingCoverFiles, EmptyPatternsAndShortListsFindNothing) {
    folder.WriteBytes("Album.jpg", "x");
    folder.WriteBytes("Album-b.jpg", "x");
    // An empty pattern pair, and a second list shorter than the first, both give no match.
    EXPECT_EQ(FindMatchingCover(L"Album.jpg", {L""}, {L""}), std::nullopt);
    EXPECT_EQ(FindMatchingCover(L"Album-f.jpg", {L"-f"}, {}), std::nullopt);
}

}  // namespace
