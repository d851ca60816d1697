// Dialog template 135: the settings dialog and its control ids.
#pragma once

#include "platform/ui/dialog_template.h"

namespace options_id {

// Ids need to be unique only within this template: 1001, 1013, 1017 and 1023 also appear in the
// batch printing dialog for other controls.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kTitle = 1001;
constexpr int kReloadOnStartup = 1008;
constexpr int kRememberPosition = 1009;
constexpr int kCheckForUpdates = 1012;
constexpr int kDrawCutAndFoldLines = 1013;
constexpr int kLanguageCombo = 1017;
constexpr int kLanguageLabel = 1019;
constexpr int kJobName = 1021;
constexpr int kClose = 1023;
constexpr int kAutoDetectFormat = 1055;
constexpr int kMaskPrintJobName = 1056;
constexpr int kCheckForPrintableArea = 1058;
constexpr int kBatchMode = 1059;
constexpr int kDrawBorder = 1060;
constexpr int kAutoRotate = 12362;

}  // namespace options_id

const platform::DialogTemplate& OptionsDialogTemplate();
