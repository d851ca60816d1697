// The colours the dark windows share: their background, text and frames.
// COLORREF values (0x00BBGGRR).
#pragma once

#include "platform/gfx/color.h"

namespace palette {

constexpr COLORREF kDarkBackground = 0x2B2B2B;  // windows, tiles, headers, labels
constexpr COLORREF kDimText = 0xA4A4A4;         // labels and captions at rest
constexpr COLORREF kBrightText = 0xC8C8C8;      // the same under the pointer
constexpr COLORREF kFrame = 0x606060;           // frames and marks on the dark background
constexpr COLORREF kLinkText = 0x7AD5FF;        // links; the pop-up list's chosen row

}  // namespace palette
