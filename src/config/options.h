// Program-wide option values, each named after its settings key ("Options"
// section unless noted), and the other values several windows share. Start-up
// reads the options from the settings with their defaults and exit writes them
// back.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/kit.h"

extern int OptNrCoversPrinted;     // covers printed so far
extern int PreviousVersion;        // "Settings"/"LastRanVersion"
extern int BatchUseFixedTemplate;  // "Settings"/"BatchMode"
extern int OptCheckForUpdates;
extern int OptDrawCutAndFoldLines;
extern int OptRememberPosition;
extern int OptAutoRotate;
extern int OptBatchMode;
extern int OptFindMatchingCover;
extern int OptCheckForPrintableArea;
extern int OptMaskPrintJobName;
extern std::wstring OptPrintJobName;
extern int OptReloadOnStartup;
extern std::wstring OptRecentFile;
extern std::wstring OptRecentFile2;
extern std::wstring OptCurrentTray;  // letter of the printer's disc tray
extern int OptAutoDetectFormat;
extern int OptRecentType;  // template index the main window starts with
extern int OptXPos;        // main window position in screen pixels, -1 none
extern int OptYPos;
extern int OptDrawborder;

// The running version times 100; set by ReadOptionValues.
extern int ProgramVersion;

extern std::wstring CoverImagePath;  // empty for a pasted or cleared cover
extern std::wstring SecondImagePath;
extern int CurrentTemplateIndex;      // the main template last chosen
extern std::wstring DroppedFilePath;  // handed from the canvas to its owner

extern std::vector<std::wstring> BatchImageList;
// Whoever empties or replaces BatchImageList empties this as well.
extern std::vector<std::unique_ptr<CxImage>> BatchThumbnails;

// Parts of file names that tell a main cover from its second cover; an item
// of one list is replaced by the item at the same place in the other.
extern std::vector<std::wstring> MainCoverMatches;
extern std::vector<std::wstring> SecondCoverMatches;

// Amount of each entry of the About dialog's donation list, by index.
extern const std::array<const wchar_t*, 7> DonationAmounts;

// Filled by the update check, read by the About dialog.
extern std::wstring CoverLink1;
extern std::wstring CoverLink2;
extern std::wstring DonateLink;
extern std::wstring MetaContentResult;

// A version text as a number times 100, locale-free: leading blanks
// skipped, the longest decimal prefix read, times 100 plus 0.5, truncated
// ("3.01" 301, "2.2" 220). No number, or one beyond int, gives 0.
int ParseProgramVersion(const std::wstring& text);

// Every option after "Language", in the order start-up reads them.
void ReadOptionValues();
// Every option and the current language, in the order exit writes them.
void WriteOptionValues();
