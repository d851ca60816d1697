// The buttons among the standard controls (push button, check box, radio
// button): a click by the mouse, space or the native widget runs Click,
// which changes the button's state and tells the parent.
#pragma once
#include "platform/ui/pressable_button.h"
#include "platform/ui/standard_control.h"

namespace platform {

class ButtonControl : public PressableButton<StandardControl> {};

}  // namespace platform
