// The place of one cover on the printer page, in device units.
#pragma once

#include "platform/gfx/geometry.h"

struct CoverLayout {
    CoverLayout() = default;
    constexpr CoverLayout(int x, int y, int width, int height, int holeSize)
        : x(x), y(y), width(width), height(height), holeSize(holeSize) {}

    int x = 0;  // from the physical page's left edge
    int y = 0;  // from the physical page's top edge
    int width = 0;
    int height = 0;
    int holeSize = 0;  // diameter of a disc label's centre hole

    // The same place without rounding to whole units, where a printed page
    // puts the picture: the template's millimetres at the printer's
    // resolution, to a fraction of a dot.
    platform::RectF exact;
    double exactHoleSize = 0;

    // The place in whole units: the exact one follows from it and the
    // template.
    friend bool operator==(const CoverLayout& a, const CoverLayout& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
               a.holeSize == b.holeSize;
    }
};
