// The one line of text that labels and headers show: left-aligned, centred
// or right-aligned in the control, shortened at its end or in the middle of
// a path.
#pragma once
#include <string_view>

#include "platform/gfx/device_context.h"

struct TextLineStyle {
    bool center = false;  // wins over rightAlign
    bool rightAlign = false;
    bool pathEllipsis = false;
};

// Where the line goes across a control w pixels wide, for a text cx pixels
// wide: its left edge and the width of its rectangle.
struct TextLinePlace {
    int x = 0;
    int width = 0;
};
TextLinePlace PlaceTextLine(int w, int cx, const TextLineStyle& style);

// Draws `text` in the selected font and text colour, vertically centred in
// a control of w x h.
void DrawTextLine(platform::DeviceContext& dc, std::wstring_view text, int w, int h,
                  const TextLineStyle& style);
