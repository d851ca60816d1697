/*
 * Rings the default display's bell if there is one, counting every call either way.
 */
#include "platform/ui/beep.h"

#include <gdk/gdk.h>

namespace platform {
namespace {

int beeps = 0;

}  // namespace

void MessageBeep() {
    ++beeps;
    if (GdkDisplay* display = gdk_display_get_default()) {
        gdk_display_beep(display);
    }
}

int BeepCount() {
    return beeps;
}

}  // namespace platform
