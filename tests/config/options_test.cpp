/*
 * Checks how the program-wide option variables travel to and from the settings text.
 * ReadOptionValues fills defaults when no entry exists and lets stored entries override them, and
 * WriteOptionValues produces an exact file text. The OptionValues fixture hands its own string to
 * SetSettingsTextForTest and detaches it in TearDown. ParseProgramVersion turns a version text
 * into an integer regardless of the numeric locale.
 */
#include "config/options.h"

#include <gtest/gtest.h>

#include "config/language_table.h"
#include "config/settings.h"
#include "tests/support/german_locale.h"

namespace {

using Items = std::vector<std::wstring>;

class OptionValues : public ::testing::Test {
  protected:
    // The text lives in the fixture so the pointer handed over stays valid for the whole test.
    void Load(const std::wstring& text) {
        text_ = text;
        SetSettingsTextForTest(&text_);
    }
    void TearDown() override { SetSettingsTextForTest(nullptr); }

    std::wstring text_;
};

TEST_F(OptionValues, DefaultsWithoutSettings) {
    Load(L"");
    ReadOptionValues();
    EXPECT_EQ(ProgramVersion, 300);
    EXPECT_EQ(BatchUseFixedTemplate, 1);
    EXPECT_EQ(OptPrintJobName, L"Microsoft Word - Document1");
    EXPECT_EQ(OptCurrentTray, L"G");
    EXPECT_EQ(OptMaskPrintJobName, 0);
    EXPECT_EQ(OptXPos, -1);
    EXPECT_EQ(OptYPos, -1);
    EXPECT_EQ(OptDrawborder, 1);
    EXPECT_EQ(MainCoverMatches, (Items{L"-f", L" - f", L"front"}));
    EXPECT_EQ(SecondCoverMatches, (Items{L"-b", L" - b", L"back"}));
}

TEST_F(OptionValues, StoredValuesWin) {
    Load(
        L"[Options]\r\nMatch1 = \"\"\r\nxPos = 40\r\nCurrentTray = \"J\"\r\nAutoRotate = 0\r\n"
        L"[Settings]\r\nLastRanVersion = 201\r\nBatchMode = 0\r\n");
    ReadOptionValues();
    // An empty quoted Match1 yields an empty list, not the default one.
    EXPECT_TRUE(MainCoverMatches.empty());
    EXPECT_EQ(OptXPos, 40);
    EXPECT_EQ(OptCurrentTray, L"J");
    EXPECT_EQ(OptAutoRotate, 0);
    // LastRanVersion becomes PreviousVersion, and BatchMode from the Settings section, not
    // Options, sets BatchUseFixedTemplate.
    EXPECT_EQ(PreviousVersion, 201);
    EXPECT_EQ(BatchUseFixedTemplate, 0);
}

TEST_F(OptionValues, VersionText) {
    struct Case {
        const wchar_t* text;
        int version;
    };
    const Case cases[] = {
        {L"3.00", 300},  {L"3.01", 301},  {L"2.02", 202},  {L"2.2", 220}, {L"", 0},
        {L" 3.01", 301}, {L"3.01b", 301}, {L" 2.2x", 220}, {L"none", 0},  {L"abc", 0},
        {L"3,01", 300},  {L"1e10", 0},    {L"-1e10", 0},   {L"inf", 0},   {L"nan", 0},
    };
    // The desktop's decimal comma changes nothing.
    const bool german = test_support::SetGermanNumbers();
    // The version is the whole part times 100 plus the fraction as two digits, so 3.01 gives 301
    // and 2.2 gives 220; trailing text is ignored, "3,01" stops at the comma, and texts that are
    // not numbers, not finite or too large give 0.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseProgramVersion(c.text), c.version) << c.text;
    }
    if (german) {
        // The C numeric locale is restored only when SetGermanNumbers reported that it changed it.
        std::setlocale(LC_NUMERIC, "C");
    }
}

// A new settings file gets each key of "Options" as the first line of the
// section, so the file shows the reverse order of writing.
TEST_F(OptionValues, WrittenInOrderIntoNewFile) {
    Load(L"");
    ReadOptionValues();
    MainCoverMatches.clear();
    CoverImagePath = L"/covers/a.jpg";
    WriteOptionValues();
    EXPECT_EQ(SettingsText,
              L"[Options]\r\nMatch2 = \"-b; - b;back\"\r\nMatch1 = \"\"\r\nyPos = -1\r\n"
              L"xPos = -1\r\nDrawborder = 1\r\nRememberPosition = 1\r\n"
              L"DrawCutAndFoldLines = 1\r\nMaskPrintJobName = 0\r\nAutoDetectFormat = 1\r\n"
              L"RecentType = 0\r\nAutoRotate = 1\r\nCheckForUpdates = 1\r\n"
              L"CheckForPrintableArea = 1\r\nFindMatchingCover = 1\r\nBatchMode = 1\r\n"
              L"ReloadOnStartup = 1\r\nCurrentTray = \"G\"\r\n"
              L"PrintJobName = \"Microsoft Word - Document1\"\r\nRecentFile2 = \"\"\r\n"
              L"RecentFile = \"/covers/a.jpg\"\r\nLanguage = 0\r\nNrCoversPrinted = 0\r\n\r\n"
              L"[Settings]\r\nBatchMode = 1\r\nLastRanVersion = 300\r\n");
    CoverImagePath.clear();
}

}  // namespace
