// Running the GLib loop in tests until something has happened: the one way
// tests wait for windows, widgets and the X server, always with a deadline.
#pragma once

#include <gdk/gdk.h>
#include <glib.h>

#include <chrono>
#include <functional>

namespace test_support {

// Runs the default context until `done` holds or `deadline` has passed;
// true when it holds. The deadline is generous: a loaded machine or a
// sanitizer build is slow, not wrong, and a wait that succeeds ends at once.
inline bool RunLoopUntil(const std::function<bool()>& done,
                         std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        // Nothing pending: give the X server and other processes a moment.
        g_usleep(2000);
    }
}

// Runs the loop until the X server has answered everything sent so far and
// no event is pending; true when that happened before the deadline.
inline bool RunLoopUntilIdle(std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    int quietRounds = 0;
    return RunLoopUntil(
        [&] {
            if (GdkDisplay* display = gdk_display_get_default()) {
                gdk_display_sync(display);
            }
            // Idle twice in a row: a reply may queue more work (redraws).
            quietRounds = g_main_context_pending(nullptr) ? 0 : quietRounds + 1;
            return quietRounds >= 2;
        },
        deadline);
}

}  // namespace test_support
