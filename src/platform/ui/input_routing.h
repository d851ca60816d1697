// Hosts hand the input of a top-level window to these functions, positions
// in the top-level window's client coordinates. They find the receiver (the
// capture holder, else the topmost visible and enabled window under the
// point) and convert to its client coordinates.
#pragma once
#include "platform/gfx/geometry.h"
#include "platform/ui/input.h"

namespace platform {

class Window;

enum class MouseAction { Down, Up, Move, DoubleClick };

void DispatchMouse(Window& top, MouseAction action, Point pos,
                   MouseButton button = MouseButton::None, unsigned modifiers = 0);
// The pointer left the top-level window at `pos`: the capture holder gets one
// last move there, so that hover looks can end.
void DispatchPointerLeave(Window& top, Point pos);
// The wheel turned by `notches` (> 0 away from the user) with the pointer at
// `pos`: the capture holder, else the window under the pointer, then its
// parents until one handles it.
void DispatchWheel(Window& top, Point pos, int notches, unsigned modifiers = 0);
void DispatchKey(Window& top, const KeyEvent& key);

// The deepest visible window under `pos`, `top` itself when no child is
// there; nullptr when a disabled window is in the way.
Window* HitTest(Window& top, Point pos);

}  // namespace platform
