// Program-wide option values, each named after its settings key ("Options"
// section unless noted). They start empty here; start-up reads them from the
// settings with their defaults and exit writes them back.
#pragma once

#include <string>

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
