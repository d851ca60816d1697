// Dialog template 12435: the second image dialog and its control ids.
#pragma once

#include "platform/ui/dialog_template.h"

namespace second_id {

constexpr int kStatus = 1000;
constexpr int kTitle = 1001;
constexpr int kRotate = 1007;
constexpr int kSelectImage = 1010;
constexpr int kPrint = 1012;  // hidden: it only fixes the canvas's place
constexpr int kPaper = 1015;
constexpr int kPaste = 1016;
constexpr int kFormatCombo = 1017;
constexpr int kMatch2Label = 1019;
constexpr int kMatch2Edit = 1022;
constexpr int kClose = 1023;
constexpr int kClear = 1027;
constexpr int kMatch1Label = 1029;
constexpr int kMatch1Edit = 1030;
constexpr int kFindMatching = 1031;

}  // namespace second_id

const platform::DialogTemplate& SecondImageDialogTemplate();
