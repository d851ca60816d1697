/*
 * Each axis is clamped on its own to 0..room-extent, with max taken last so an oversized window
 * sits at 0; x 1900, width 400 and screen 1920 give 1520.
 */
#include "app/main_window/window_position.h"

#include <algorithm>

platform::Point ClampIntoScreen(platform::Point wanted, platform::Size size,
                                platform::Size screen) {
    auto clamp = [](int value, int extent, int room) {
        return std::max(0, std::min(value, room - extent));
    };
    return {clamp(wanted.x, size.width, screen.width), clamp(wanted.y, size.height, screen.height)};
}
