/*
 * Exercises PrepareRun and SaveOptionValues on a portable installation inside a TempFolder. One
 * start reads Defaults.dat, the test changes some globals and saves them, then clears the settings
 * text and template list as a new process would before calling PrepareRun again. Without
 * Defaults.dat, PrepareRun fails and leaves the template list empty.
 */
#include <gtest/gtest.h>

#include "app/startup.h"
#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "config/settings.h"
#include "templates/cover_template.h"
#include "tests/platform/files/temp_folder.h"

namespace {

using testing_support::TempFolder;

// A portable installation in a folder of the test's own.
class Run : public ::testing::Test {
  protected:
    void SetUp() override {
        SetAppFolderForTest(folder_.path());
        SetSettingsTextForTest(nullptr);
        TemplateList = CTemplateList();
    }
    void TearDown() override {
        SetAppFolderForTest(L"");
        SetSettingsTextForTest(nullptr);
        TemplateList = CTemplateList();
        LanguageTable.SetLanguage(0);
    }
    TempFolder folder_;
};

TEST_F(Run, SettingsWrittenAtExitAreReadAtTheNextStart) {
    folder_.WriteBytes("Defaults.dat", "[Shipped]\r\nSIZE = 10, 20\r\n");
    ASSERT_TRUE(PrepareRun());
    ASSERT_EQ(TemplateList.m_templates.size(), 1u);
    EXPECT_EQ(OptXPos, -1);
    OptXPos = 120;
    OptCurrentTray = L"J";
    CoverImagePath = L"/covers/a-f.jpg";
    MainCoverMatches = {L"_front"};
    ASSERT_TRUE(SaveOptionValues());
    // Clearing the path shows that the second start gets it from the saved settings, as
    // OptRecentFile, and not from the leftover global.
    CoverImagePath.clear();

    SetSettingsTextForTest(nullptr);
    TemplateList = CTemplateList();
    ASSERT_TRUE(PrepareRun());
    EXPECT_EQ(OptXPos, 120);
    EXPECT_EQ(OptCurrentTray, L"J");
    EXPECT_EQ(OptRecentFile, L"/covers/a-f.jpg");
    EXPECT_EQ(MainCoverMatches, std::vector<std::wstring>{L"_front"});
    EXPECT_EQ(PreviousVersion, 300);
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", -1), 0);
}

TEST_F(Run, NoTemplateFileGivesAnEmptyList) {
    // ProgramVersion is still set even when start-up fails.
    EXPECT_FALSE(PrepareRun());
    EXPECT_TRUE(TemplateList.m_templates.empty());
    EXPECT_EQ(ProgramVersion, 300);
}

}  // namespace
