/*
 * Keeps one cairo image surface per top-level window and replaces it whenever the window's size
 * changes, invalidating the whole window so the new surface gets fully painted. Each Render paints
 * only dirty parts and then flushes.
 */
#include "platform/ui/back_buffer.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gfx/device_context.h"
#include "platform/ui/paint.h"
#include "platform/ui/window.h"

namespace platform {

BackBuffer::~BackBuffer() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

cairo_surface_t* BackBuffer::Render(Window& top) {
    int w = std::max(top.WindowRect().width(), 1);
    int h = std::max(top.WindowRect().height(), 1);
    if (surface_ && (cairo_image_surface_get_width(surface_) != w ||
                     cairo_image_surface_get_height(surface_) != h)) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    if (!surface_) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        InvalidateAll(top);
    }
    {
        DeviceContext dc(surface_);
        PaintDirty(top, dc);
    }
    cairo_surface_flush(surface_);
    return surface_;
}

}  // namespace platform
