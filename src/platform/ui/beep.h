// The default beep: the display's bell. Counted, so tests can see it rang
// also where there is no display.
#pragma once

namespace platform {

void MessageBeep();
int BeepCount();

}  // namespace platform
