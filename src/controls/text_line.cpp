/*
 * PlaceTextLine decides the line's left edge and width from the alignment; DrawTextLine measures
 * the text, places it, centres it vertically and picks the ellipsis style.
 */
#include "controls/text_line.h"

TextLinePlace PlaceTextLine(int w, int cx, const TextLineStyle& style) {
    TextLinePlace place{0, cx};
    if (style.center) {
        // A centred text wider than the control starts left of it: w 100 and cx 140 give x -20.
        place.x = (w - cx) / 2;
    } else if (style.rightAlign) {
        place.x = w - cx;
        if (place.x < 0) {
            // Too long: it starts at the left edge and is shortened.
            place = {0, w};
        }
    }
    return place;
}

void DrawTextLine(platform::DeviceContext& dc, std::wstring_view text, int w, int h,
                  const TextLineStyle& style) {
    platform::Size size = dc.GetTextExtent(text);
    TextLinePlace place = PlaceTextLine(w, size.width, style);
    int top = (h - size.height) / 2;
    platform::Rect rect{place.x, top, place.x + place.width, top + size.height};
    dc.DrawText(text, rect,
                style.pathEllipsis ? platform::kTextPathEllipsis : platform::kTextEndEllipsis);
}
