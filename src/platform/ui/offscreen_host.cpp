/*
 * A host for tests with no display. Constructing it makes it the current host. Top-level windows
 * attached to it render into back buffers kept per window. Input methods feed the same dispatch
 * functions that real input goes through. Modal runs take scripted steps in order, each posted
 * into the dialog when its run starts, and iterate the GLib loop without blocking.
 */
#include "platform/ui/offscreen_host.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>

#include "platform/gfx/font.h"
#include "platform/ui/drop.h"
#include "platform/ui/input_routing.h"
#include "platform/ui/loop.h"
#include "platform/ui/window.h"

namespace platform {

OffscreenHost::OffscreenHost(Size screen, int dpi) : screen_(screen), dpi_(dpi) {
    SetHost(this);
    SetScreenDpi(dpi);
}

OffscreenHost::~OffscreenHost() {
    SetHost(nullptr);
}

cairo_surface_t* OffscreenHost::Render(Window& top) {
    // A back buffer is made on first use for each top level and dropped again in Detach.
    return buffers_[&top].Render(top);
}

COLORREF OffscreenHost::Pixel(Window& top, int x, int y) {
    cairo_surface_t* surface = Render(top);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
        y >= cairo_image_surface_get_height(surface)) {
        // A position outside the surface gives 0.
        return 0;
    }
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // Each pixel is one 32-bit word in cairo's image layout, with red in bits 16-23, green in 8-15
    // and blue in 0-7; alpha is ignored.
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
    // A handler may destroy the window; the flag from the weak lock stops the later steps once it
    // is gone.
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
    KeyDown(top, key, modifiers, ch);
    KeyUp(key);
}

void OffscreenHost::KeyDown(Window& top, unsigned key, unsigned modifiers, wchar_t ch) {
    // The result of heldKeys_.Press tells whether the key was already down, which marks the event
    // as a repeat.
    DispatchKey(top, {key, modifiers, ch, heldKeys_.Press(key)});
}

void OffscreenHost::KeyUp(unsigned key) {
    heldKeys_.Release(key);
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
    // Detach also drops the buffer and the capture, so nothing keeps pointing at the departed
    // window.
    buffers_.erase(&top);
    if (captureTop_ == &top) {
        captureTop_ = nullptr;
    }
}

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
    // Each run takes at most one step, in the order they were scripted; with none left, the run
    // goes on without one.
    if (script_.empty()) {
        return;
    }
    auto step = std::move(script_.front());
    script_.pop_front();
    dialog.Post([step = std::move(step), &dialog] { step(dialog); });
}

}  // namespace platform
