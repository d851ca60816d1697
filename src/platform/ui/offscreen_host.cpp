#include "platform/ui/offscreen_host.h"

#include <glib.h>

#include <algorithm>

#include "platform/ui/input_routing.h"
#include "platform/ui/loop.h"
#include "platform/ui/window.h"

namespace platform {

OffscreenHost::OffscreenHost(Size screen, int dpi) : screen_(screen), dpi_(dpi) {
    SetHost(this);
}

OffscreenHost::~OffscreenHost() {
    SetHost(nullptr);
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

void OffscreenHost::Key(Window& top, unsigned key, unsigned modifiers, wchar_t ch) {
    DispatchKey(top, {key, modifiers, ch});
}

void OffscreenHost::ScriptModal(std::function<void(Window& dialog)> step) {
    script_.push_back(std::move(step));
}

void OffscreenHost::Attach(Window& top) {
    tops_.push_back(&top);
}

void OffscreenHost::Detach(Window& top) {
    tops_.erase(std::remove(tops_.begin(), tops_.end(), &top), tops_.end());
    if (captureTop_ == &top) {
        captureTop_ = nullptr;
    }
}

void OffscreenHost::Changed(Window&) {}
void OffscreenHost::ScheduleRepaint(Window&) {}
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
