/*
 * Answers, for a native widget, questions about its place in the window tree: the GTK host of its
 * top level, whether it is shown, and whether it is enabled through its parents.
 */
#include "platform/ui/native_placement.h"

#include <cstdio>

#include "platform/ui/gtk_host.h"
#include "platform/ui/top_level.h"

namespace platform {

GtkHost* GtkHostOf(Window& w) {
    Window& top = w.TopLevel();
    if (!top.IsTopLevel() || !top.TopData()) {
        return nullptr;
    }
    return dynamic_cast<GtkHost*>(top.TopData()->host);
}

bool ShownInTopLevel(const Window& w) {
    // The walk stops at the top level without checking that window's own visibility.
    for (const Window* p = &w; p && !p->IsTopLevel(); p = p->Parent()) {
        if (!p->IsVisible()) {
            return false;
        }
    }
    return true;
}

bool EnabledInTree(const Window& w) {
    for (const Window* p = &w; p; p = p->Parent()) {
        if (!p->IsEnabled() && !p->IsTopLevel()) {
            return false;
        }
    }
    return true;
}

std::string CssColor(COLORREF c) {
    char buffer[8];
    // Each channel gives two hex digits, so red 255, green 128 and blue 0 give "#ff8000"; eight
    // chars hold the seven plus the terminator.
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return buffer;
}

}  // namespace platform
