// The main window's remembered place on the screen.
#pragma once

#include "platform/gfx/geometry.h"

// The top-left corner at which a window of `size` shows whole on `screen`
// (or from its top-left corner when it is larger), as near to `wanted` as
// that allows. A place stored on a screen that is gone, or while the window
// was off every screen, thus comes back into view.
platform::Point ClampIntoScreen(platform::Point wanted, platform::Size size, platform::Size screen);
