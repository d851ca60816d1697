// Control ids of the template editor (dialog template 131).
#pragma once

namespace format_edit_id {

// Button ids. The template editor's resource must use the same numbers, because OnCommand routes
// and UpdateData looks up controls by these values.
constexpr int kAdd = 3;
constexpr int kCopy = 4;
constexpr int kAddLine = 5;
constexpr int kEditShape = 6;
constexpr int kDeleteShape = 7;
constexpr int kMoveUp = 8;
constexpr int kMoveDown = 9;
constexpr int kRestoreDefaults = 10;
constexpr int kAddRectangle = 11;
// Control ids from 1000 up; each must be unique within the dialog.
constexpr int kCenter = 1002;
constexpr int kSpineTransformation = 1003;
constexpr int kTemplatesCaption = 1004;
constexpr int kPreviewCaption = 1005;
constexpr int kTrayLetter = 1025;
constexpr int kPaper = 1027;
constexpr int kName = 1041;
constexpr int kLeft = 1042;
constexpr int kTop = 1043;
constexpr int kWidth = 1044;
// kInches and kMillimeters form one radio group, which UpdateData reads and sets through kInches.
constexpr int kInches = 1045;
constexpr int kMillimeters = 1046;
constexpr int kTemplateList = 1047;
constexpr int kHeight = 1048;
constexpr int kTargetSpine = 1049;
constexpr int kOriginalSpine = 1050;
constexpr int kLabel = 1053;
constexpr int kHoleSize = 1054;
constexpr int kAutoDetect = 1055;
constexpr int kTray = 1056;
constexpr int kMediaType = 1063;
constexpr int kShapeList = 1065;
constexpr int kPaperSource = 1066;
constexpr int kRemove = 1067;
constexpr int kHoleSizeCaption = 1068;
constexpr int kNameCaption = 1070;
constexpr int kShapesCaption = 1072;
constexpr int kMediaTypeCaption = 1073;
constexpr int kPaperSourceCaption = 1075;
constexpr int kQuality = 1076;
constexpr int kWidthCaption = 1077;
constexpr int kHeightCaption = 1078;
constexpr int kQualityCaption = 1081;
constexpr int kTopCaption = 1082;
constexpr int kLeftCaption = 1083;
constexpr int kTrayCaption = 1084;
constexpr int kOriginalSpineCaption = 1085;
constexpr int kUnits = 1086;
constexpr int kTargetSpineCaption = 1087;
// Spin ids. OnCommand hands their delta notifications to OnSpinDeltaPos, whose switch maps each
// one to the template field it steps.
constexpr int kWidthSpin = 1089;
constexpr int kHeightSpin = 1090;
constexpr int kHoleSizeSpin = 1091;
constexpr int kLeftSpin = 1094;
constexpr int kTopSpin = 1095;
constexpr int kTargetSpineSpin = 1096;
constexpr int kOriginalSpineSpin = 1097;

}  // namespace format_edit_id
