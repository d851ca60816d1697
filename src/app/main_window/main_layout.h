// Where the main window's tiles go: a block of tiles left of the paper
// canvas and a column right of it, from five metrics scaled with the screen.
#pragma once

#include <array>

#include "app/layout_metrics.h"
#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

struct TilePlacement {
    int id;
    COLORREF color;
    const wchar_t* icon;
    platform::Rect rect;  // client coordinates
};

// The tiles left of the canvas in the order they are placed; `top` is the
// canvas's top edge.
std::array<TilePlacement, 8> LeftTilePlacements(const MainLayoutMetrics& m, int top);
// The left edge of the moved canvas: P right of the Print tile.
int PaperLeft(const MainLayoutMetrics& m);
// The column right of the canvas, whose left edge is `r`.
std::array<TilePlacement, 3> RightTilePlacements(const MainLayoutMetrics& m, int top, int r);
