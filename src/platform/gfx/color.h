// Colours travel through the program as COLORREF values, 0x00BBGGRR, the
// way the drawing code writes them; only the device context turns them into
// Cairo's floating-point channels.
#pragma once

#include <cstdint>

using COLORREF = std::uint32_t;

namespace platform {

constexpr COLORREF MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr std::uint8_t RedOf(COLORREF c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(COLORREF c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(COLORREF c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

}  // namespace platform

namespace platform {

// The desktop has no system colours; where the program asks for the one of
// a 3D object's dark shadow, it gets the value Windows uses.
constexpr COLORREF kDarkShadowColor = 0x696969;

}  // namespace platform
