// The control ids of the main window's dialog template (102).
#pragma once

namespace main_id {

constexpr int kClose = 1;  // the power tile, the dialog's OK
constexpr int kStatus = 1000;
constexpr int kTitle = 1001;
constexpr int kRotate = 1007;
constexpr int kBatchPrint = 1008;
constexpr int kPrintPreview = 1009;
constexpr int kSelectImage = 1010;
constexpr int kEditTemplates = 1011;
constexpr int kPrint = 1012;
constexpr int kSettings = 1013;
constexpr int kAbout = 1014;
constexpr int kPaper = 1015;
constexpr int kPaste = 1016;
constexpr int kTemplateCombo = 1017;
constexpr int kSecondImage = 1018;
constexpr int kClear = 1027;

}  // namespace main_id
