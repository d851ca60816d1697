// The painting pass: the dirty part of a top-level window is painted into
// its back buffer by walking the tree, each window erased and then painted,
// parents before children, with the context moved to the window's origin and
// clipped to it.
#pragma once
#include "platform/gfx/geometry.h"

namespace platform {

class DeviceContext;
class Window;

// The colour of a top-level window that paints no background of its own.
constexpr unsigned kWindowBackground = 0xF0F0F0;

// Paints what is dirty in `top` into `backBuffer` (top-level client
// coordinates) and gives the rectangle painted; empty when it was clean.
Rect PaintDirty(Window& top, DeviceContext& backBuffer);

// Marks the whole of `top` dirty, as when its back buffer is new.
void InvalidateAll(Window& top);

}  // namespace platform
