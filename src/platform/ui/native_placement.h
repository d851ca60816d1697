// What the native widgets over a window's drawing (the edit field, the
// standard controls, the list view) ask of the window tree alike.
#pragma once

#include <string>

#include "platform/gfx/color.h"
#include "platform/ui/window.h"

namespace platform {

class GtkHost;

// The GTK host of the window's top-level window, or null (off-screen, or not
// in a top-level window yet).
GtkHost* GtkHostOf(Window& w);
// Shown when it and every parent below the top-level window are; the
// top-level window's own visibility is its GtkWindow's.
bool ShownInTopLevel(const Window& w);
// Enabled when it and every parent below the top-level window are.
bool EnabledInTree(const Window& w);
// A colour as CSS writes it ("#rrggbb").
std::string CssColor(COLORREF c);

}  // namespace platform
