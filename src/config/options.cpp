/*
 * Holds the program's shared option values and moves the options between these globals and the
 * in-memory settings text. ReadOptionValues fills each global from its key, or from its default
 * when the key is absent, and splits the two stored match lists; WriteOptionValues stores them
 * back, joining those lists again. Neither writes the file: that takes a separate SaveSettings
 * call.
 */
#include "config/options.h"

#include <climits>

#include "config/language_table.h"
#include "config/list_text.h"
#include "config/settings.h"
#include "platform/text/numbers.h"

// Zero until start-up reads the settings; the printing and template tests
// set what they need.
int OptNrCoversPrinted = 0;
int PreviousVersion = 0;
int BatchUseFixedTemplate = 0;
int OptCheckForUpdates = 0;
int OptDrawCutAndFoldLines = 0;
int OptRememberPosition = 0;
int OptAutoRotate = 0;
int OptBatchMode = 0;
int OptFindMatchingCover = 0;
int OptCheckForPrintableArea = 0;
int OptMaskPrintJobName = 0;
std::wstring OptPrintJobName;
int OptReloadOnStartup = 0;
std::wstring OptRecentFile;
std::wstring OptRecentFile2;
std::wstring OptCurrentTray;
int OptAutoDetectFormat = 0;
int OptRecentType = 0;
int OptXPos = 0;
int OptYPos = 0;
int OptDrawborder = 0;

int ProgramVersion = 0;

std::wstring CoverImagePath;
std::wstring SecondImagePath;
int CurrentTemplateIndex = 0;
std::wstring DroppedFilePath;

std::vector<std::wstring> BatchImageList;
std::vector<std::unique_ptr<CxImage>> BatchThumbnails;

std::vector<std::wstring> MainCoverMatches;
std::vector<std::wstring> SecondCoverMatches;

const std::array<const wchar_t*, 7> DonationAmounts = {L"1", L"5", L"10", L"1", L"5", L"10", L"0"};

std::wstring CoverLink1;
std::wstring CoverLink2;
std::wstring DonateLink;
std::wstring MetaContentResult;

namespace {

// ParseProgramVersion turns "3.00" into 3.00 * 100 + 0.5 = 300.5, truncated to 300.
constexpr const wchar_t* kVersionText = L"3.00";

// A key that is there but holds no number gives what ParseLeadingInt makes of it, not the default.
int ReadOption(const wchar_t* key, int defaultValue) {
    return GetSettingInt(L"Options", key, defaultValue);
}

std::wstring ReadOptionText(const wchar_t* key, const wchar_t* defaultValue) {
    return GetSettingString(L"Options", key, defaultValue);
}

}  // namespace

int ParseProgramVersion(const std::wstring& text) {
    // The added 0.5 makes a product such as 3.01 * 100, which in binary may land just under 301,
    // truncate to 301.
    const double value = platform::ParseLeadingDouble(text) * 100.0 + 0.5;
    // A number beyond int ("1e10") counts as no version at all.
    if (!(value > static_cast<double>(INT_MIN) - 1.0 &&
          value < static_cast<double>(INT_MAX) + 1.0)) {
        // Both bounds are exclusive, so any value that passes truncates into int; a NaN fails both
        // comparisons and lands here too.
        return 0;
    }
    return static_cast<int>(value);
}

void ReadOptionValues() {
    OptNrCoversPrinted = ReadOption(L"NrCoversPrinted", 0);
    // These two come from "Settings"; its "BatchMode" is a separate value from the one under
    // "Options" read below.
    PreviousVersion = GetSettingInt(L"Settings", L"LastRanVersion", 0);
    BatchUseFixedTemplate = GetSettingInt(L"Settings", L"BatchMode", 1);
    // Taken from the program's own text, not the file; WriteOptionValues stores it as
    // LastRanVersion, which the next start reads into PreviousVersion.
    ProgramVersion = ParseProgramVersion(kVersionText);
    OptCheckForUpdates = ReadOption(L"CheckForUpdates", 1);
    OptDrawCutAndFoldLines = ReadOption(L"DrawCutAndFoldLines", 1);
    OptRememberPosition = ReadOption(L"RememberPosition", 1);
    OptAutoRotate = ReadOption(L"AutoRotate", 1);
    OptBatchMode = ReadOption(L"BatchMode", 1);
    OptFindMatchingCover = ReadOption(L"FindMatchingCover", 1);
    OptCheckForPrintableArea = ReadOption(L"CheckForPrintableArea", 1);
    OptMaskPrintJobName = ReadOption(L"MaskPrintJobName", 0);
    OptPrintJobName = ReadOptionText(L"PrintJobName", L"Microsoft Word - Document1");
    OptReloadOnStartup = ReadOption(L"ReloadOnStartup", 1);
    OptRecentFile = ReadOptionText(L"RecentFile", L"");
    OptRecentFile2 = ReadOptionText(L"RecentFile2", L"");
    OptCurrentTray = ReadOptionText(L"CurrentTray", L"G");
    OptAutoDetectFormat = ReadOption(L"AutoDetectFormat", 1);
    OptRecentType = ReadOption(L"RecentType", 0);
    OptXPos = ReadOption(L"xPos", -1);
    OptYPos = ReadOption(L"yPos", -1);
    OptDrawborder = ReadOption(L"Drawborder", 1);
    MainCoverMatches.clear();
    // Items are cut at each ";" without trimming, so the default gives "-f", " - f" and "front",
    // and a stored empty string gives no items.
    SplitList(ReadOptionText(L"Match1", L"-f; - f;front"), MainCoverMatches);
    SecondCoverMatches.clear();
    SplitList(ReadOptionText(L"Match2", L"-b; - b;back"), SecondCoverMatches);
}

void WriteOptionValues() {
    SetSettingInt(L"Options", L"NrCoversPrinted", OptNrCoversPrinted);
    SetSettingInt(L"Settings", L"LastRanVersion", ProgramVersion);
    SetSettingInt(L"Settings", L"BatchMode", BatchUseFixedTemplate);
    SetSettingInt(L"Options", L"Language", LanguageTable.CurrentLanguage());
    // The recent files are written from the covers open now, not from OptRecentFile and
    // OptRecentFile2.
    SetSettingString(L"Options", L"RecentFile", CoverImagePath);
    SetSettingString(L"Options", L"RecentFile2", SecondImagePath);
    SetSettingString(L"Options", L"PrintJobName", OptPrintJobName);
    SetSettingString(L"Options", L"CurrentTray", OptCurrentTray);
    // A key missing from the file is inserted as the first entry of its section, so new keys
    // written later end up above earlier ones.
    const std::pair<const wchar_t*, int> flags[] = {
        {L"ReloadOnStartup", OptReloadOnStartup},
        {L"BatchMode", OptBatchMode},
        {L"FindMatchingCover", OptFindMatchingCover},
        {L"CheckForPrintableArea", OptCheckForPrintableArea},
        {L"CheckForUpdates", OptCheckForUpdates},
        {L"AutoRotate", OptAutoRotate},
        {L"RecentType", OptRecentType},
        {L"AutoDetectFormat", OptAutoDetectFormat},
        {L"MaskPrintJobName", OptMaskPrintJobName},
        {L"DrawCutAndFoldLines", OptDrawCutAndFoldLines},
        {L"RememberPosition", OptRememberPosition},
        {L"Drawborder", OptDrawborder},
        {L"xPos", OptXPos},
        {L"yPos", OptYPos},
    };
    for (const auto& [key, value] : flags) {
        SetSettingInt(L"Options", key, value);
    }
    // An item holding ";" would read back as two items.
    SetSettingString(L"Options", L"Match1", JoinList(MainCoverMatches));
    SetSettingString(L"Options", L"Match2", JoinList(SecondCoverMatches));
}
