// A white memory context and a way to read its pixels back, for the tests.
#pragma once

#include <string>

#include "platform/gfx/device_context.h"

namespace platform::testing {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

inline DeviceContext WhiteCanvas(int w, int h) {
    DeviceContext dc = DeviceContext::CreateMemory(w, h);
    dc.FillSolidRect({0, 0, w, h}, kWhite);
    return dc;
}

inline COLORREF PixelAt(DeviceContext& dc, int x, int y) {
    return dc.Bitmap()->PixelAt(x, y);
}

// One row as text: '#' where the pixel is `ink`, '.' elsewhere.
inline std::string RowMap(DeviceContext& dc, int y, COLORREF ink = kBlack) {
    const BitmapView view = *dc.Bitmap();
    std::string row;
    for (int x = 0; x < view.width; ++x) {
        row += view.PixelAt(x, y) == ink ? '#' : '.';
    }
    return row;
}

inline std::string ColumnMap(DeviceContext& dc, int x, COLORREF ink = kBlack) {
    const BitmapView view = *dc.Bitmap();
    std::string column;
    for (int y = 0; y < view.height; ++y) {
        column += view.PixelAt(x, y) == ink ? '#' : '.';
    }
    return column;
}

}  // namespace platform::testing
