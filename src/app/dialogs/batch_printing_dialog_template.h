// Dialog template 139: the batch printing dialog and its control ids.
#pragma once

#include "platform/ui/dialog_template.h"

namespace batch_id {

constexpr int kPrint = 1;  // the dialog's OK
constexpr int kTitle = 1001;
constexpr int kFixedTemplate = 1013;
constexpr int kTemplateCombo = 1017;
constexpr int kClose = 1023;
constexpr int kAddImage = 1026;
constexpr int kClearAll = 1027;
constexpr int kFirstPaper = 1030;  // the six slots are 1030-1035
constexpr int kAutodetect = 1045;
constexpr int kScrollBar = 1046;

}  // namespace batch_id

const platform::DialogTemplate& BatchPrintingDialogTemplate();
