#include "platform/ui/offscreen_host.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>

#include "platform/gfx/device_context.h"
#include "platform/gfx/font.h"
#include "platform/ui/drop.h"
#include "platform/ui/input_routing.h"
#include "platform/ui/loop.h"
#include "platform/ui/paint.h"
#include "platform/ui/window.h"

namespace platform {

OffscreenHost::OffscreenHost(Size screen, int dpi) : screen_(screen), dpi_(dpi) {
    SetHost(this);
    SetScreenDpi(dpi);
}

OffscreenHost::~OffscreenHost() {
    for (auto& [top, surface] : buffers_) {
        cairo_surface_destroy(surface);
    }
    SetHost(nullptr);
}

cairo_surface_t* OffscreenHost::Render(Window& top) {
    int w = std::max(top.WindowRect().width(), 1);
    int h = std::max(top.WindowRect().height(), 1);
    cairo_surface_t*& surface = buffers_[&top];
    if (surface && (cairo_image_surface_get_width(surface) != w ||
                    cairo_image_surface_get_height(surface) != h)) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    if (!surface) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        InvalidateAll(top);
    }
    {
        DeviceContext dc(surface);
        PaintDirty(top, dc);
    }
    cairo_surface_flush(surface);
    return surface;
}

COLORREF OffscreenHost::Pixel(Window& top, int x, int y) {
    cairo_surface_t* surface = Render(top);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
        y >= cairo_image_surface_get_height(surface)) {
        return 0;
    }
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t rgb = reinterpret_cast<const uint32_t*>(row)[x];
    return MakeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool OffscreenHost::SavePng(Window& top, const std::string& path) {
    return cairo_surface_write_to_png(Render(top), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void OffscreenHost::MoveTo(Window& top, Point pos) {
    DispatchMouse(top, MouseAction::Move, pos);
}

void OffscreenHost::Press(Window& top, Point pos, MouseButton button) {
    DispatchMouse(top, MouseAction::Down, pos, button);
}

void OffscreenHost::Release(Window& top, Point pos, MouseButton button) {
    DispatchMouse(top, MouseAction::Up, pos, button);
}

void OffscreenHost::Click(Window& top, Point pos) {
    auto alive = top.WeakSelf().lock();
    MoveTo(top, pos);
    if (*alive) {
        Press(top, pos);
    }
    if (*alive) {
        Release(top, pos);
    }
}

void OffscreenHost::Leave(Window& top, Point pos) {
    DispatchPointerLeave(top, pos);
}

void OffscreenHost::Wheel(Window& top, Point pos, int notches) {
    DispatchWheel(top, pos, notches);
}

void OffscreenHost::Key(Window& top, unsigned key, unsigned modifiers, wchar_t ch) {
    DispatchKey(top, {key, modifiers, ch});
}

bool OffscreenHost::DropUriList(Window& top, Point pos, std::string_view uriList) {
    return DispatchDrop(top, pos, uriList);
}

void OffscreenHost::ScriptModal(std::function<void(Window& dialog)> step) {
    script_.push_back(std::move(step));
}

void OffscreenHost::Attach(Window& top) {
    tops_.push_back(&top);
}

void OffscreenHost::Detach(Window& top) {
    tops_.erase(std::remove(tops_.begin(), tops_.end(), &top), tops_.end());
    if (auto it = buffers_.find(&top); it != buffers_.end()) {
        cairo_surface_destroy(it->second);
        buffers_.erase(it);
    }
    if (captureTop_ == &top) {
        captureTop_ = nullptr;
    }
}

void OffscreenHost::Changed(Window&) {}
void OffscreenHost::ScheduleRepaint(Window&) {}
void OffscreenHost::RepaintNow(Window& top) {
    Render(top);
}
void OffscreenHost::SetCursor(Cursor cursor) {
    cursor_ = cursor;
}
void OffscreenHost::CaptureChanged(Window* top) {
    captureTop_ = top;
}
void OffscreenHost::BeginMoveDrag(Window&, Point) {
    ++moveDrags_;
}

bool OffscreenHost::RunModalIteration() {
    // Never blocks: a test whose dialog waits for input it was not given
    // ends the run instead of hanging.
    return g_main_context_iteration(nullptr, FALSE) != FALSE;
}

void OffscreenHost::ModalStarted(Window& dialog) {
    if (script_.empty()) {
        return;
    }
    auto step = std::move(script_.front());
    script_.pop_front();
    dialog.Post([step = std::move(step), &dialog] { step(dialog); });
}

}  // namespace platform
