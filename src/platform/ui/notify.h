// Codes of the notifications that controls send or post to their parent.
#pragma once

namespace platform {

// OnCommand codes
constexpr int kClicked = 0;           // a button was clicked
constexpr int kSelChange = 1;         // a list choice became current
constexpr int kSelEndOk = 9;          // a list choice was confirmed
constexpr int kDeltaPos = 0x0722;     // a spin was pressed (SpinControl::Delta)
constexpr int kItemChanged = 0x0723;  // a list view row changed state (ListView::LastChange)

// OnScroll codes
constexpr int kThumbPosition = 4;
constexpr int kThumbTrack = 5;

// Dialog results and the ids of the standard buttons.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

enum class Orientation { Horizontal, Vertical };

}  // namespace platform
