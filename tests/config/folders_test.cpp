/*
 * Checks the folder helpers. GetAppFolder resolves to the canonical folder of the running
 * executable and hands every caller the same stored string, whichever thread asks. IsInstalled is
 * true only when the app folder itself holds the install marker file. GetDocumentsFolder follows
 * the XDG documents entry and creates a Plakato folder beneath it. SetAppFolderForTest overrides
 * the app folder, and an empty path returns to the real one.
 */
#include "config/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/text/codecs.h"
#include "tests/platform/files/temp_folder.h"

namespace {

TEST(GetAppFolder, IsTheFolderOfTheProgramFromEveryThread) {
    const std::wstring expected =
        platform::FromUtf8(std::filesystem::canonical("/proc/self/exe").parent_path().string());
    // Four threads call GetAppFolder at once, and each must get the same path the main thread
    // derived from /proc/self/exe.
    std::vector<std::wstring> seen(4);
    std::vector<std::thread> threads;
    for (auto& s : seen) {
        threads.emplace_back([&s] { s = GetAppFolder(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& s : seen) {
        EXPECT_EQ(s, expected);
    }
    // Comparing addresses checks that each call returns a reference to one stored string, not a
    // fresh copy.
    EXPECT_EQ(&GetAppFolder(), &GetAppFolder());
}

TEST(IsInstalled, OnlyBesideTheInstallMarker) {
    testing_support::TempFolder folder;
    std::filesystem::create_directories(folder.NativePath("opt/plakato"));
    std::filesystem::create_directories(folder.NativePath("build/bin"));
    // Both markers are empty files, so only the name counts: the .bak twin in the build folder
    // must not be taken for the marker.
    folder.WriteBytes("opt/plakato/Plakato.installed", "");
    folder.WriteBytes("build/bin/Plakato.installed.bak", "");
    struct Case {
        std::wstring folder;
        bool installed;
    };
    const Case cases[] = {
        {folder.Path("opt/plakato"), true},
        {folder.Path("build/bin"), false},  // a build tree has no marker
        {folder.Path("opt"), false},        // not the folder that holds it
        {L"/opt/plakato-nowhere", false},   // where it lies does not count
        {L"/optical", false},
    };
    for (const Case& c : cases) {
        SetAppFolderForTest(c.folder);
        EXPECT_EQ(IsInstalled(), c.installed) << platform::ToUtf8(c.folder);
    }
    EXPECT_STREQ(kInstallMarkerName, L"Plakato.installed");
    SetAppFolderForTest(L"");
    EXPECT_FALSE(IsInstalled());  // the test program runs from the build tree
}

TEST(GetDocumentsFolder, TheUsersDocumentsFolderWithPlakatoBelowIt) {
    testing_support::TempFolder home;
    std::filesystem::create_directories(home.NativePath("config"));
    std::filesystem::create_directories(home.NativePath("Dokumente"));
    home.WriteBytes("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // HOME and XDG_CONFIG_HOME point into the temp folder, so the user-dirs.dirs written there
    // decides the answer, with $HOME expanding to the temp path.
    setenv("HOME", home.native().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.NativePath("config").c_str(), 1);

    EXPECT_EQ(GetDocumentsFolder(), home.Path("Dokumente"));
    EXPECT_TRUE(std::filesystem::is_directory(home.NativePath("Dokumente/Plakato")));
    EXPECT_EQ(&GetDocumentsFolder(), &GetDocumentsFolder());
}

}  // namespace
