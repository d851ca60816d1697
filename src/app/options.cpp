/*
 * Defines the option globals the header declares, each zero or empty until start-up fills it in.
 * Code that runs before then sees these values, not the settings' defaults.
 */
#include "app/options.h"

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
