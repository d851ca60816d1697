// COLORREF to Cairo's source colour, for the drawing code of this folder.
#pragma once

#include <cairo.h>

#include "platform/gfx/color.h"

namespace platform {

inline void SetSourceColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
}

}  // namespace platform
