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
    EXPECT_EQ(&GetAppFolder(), &GetAppFolder());
}

TEST(IsInstalled, PlainPrefixOfTheInstallationRoot) {
    struct Case {
        const wchar_t* folder;
        bool installed;
    };
    const Case cases[] = {
        {L"/opt/plakato", true},
        {L"/OPT/Plakato", true},     // A-Z fold
        {L"/optional/tools", true},  // a plain prefix test
        {L"/opt", true},
        {L"/home/anna/plakato", false},
        {L"/op", false},
        {L"/\u00F6pt", false},
    };
    for (const Case& c : cases) {
        SetAppFolderForTest(c.folder);
        EXPECT_EQ(IsInstalled(), c.installed) << platform::ToUtf8(c.folder);
    }
    SetAppFolderForTest(L"");
}

TEST(GetDocumentsFolder, TheUsersDocumentsFolderWithPlakatoBelowIt) {
    testing_support::TempFolder home;
    std::filesystem::create_directories(home.NativePath("config"));
    std::filesystem::create_directories(home.NativePath("Dokumente"));
    home.WriteBytes("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    setenv("HOME", home.native().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.NativePath("config").c_str(), 1);

    EXPECT_EQ(GetDocumentsFolder(), home.Path("Dokumente"));
    EXPECT_TRUE(std::filesystem::is_directory(home.NativePath("Dokumente/Plakato")));
    EXPECT_EQ(&GetDocumentsFolder(), &GetDocumentsFolder());
}

}  // namespace
