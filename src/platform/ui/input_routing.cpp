/*
 * Routes a top-level window's mouse, wheel and key input to the window that should get it. Mouse
 * and wheel events go to the capture holder when there is one, else to the window HitTest finds.
 * Keys go through the top-level window's pre-translation, then the focus holder, then dialog keys,
 * then characters. Handlers may destroy windows, so after each such call a locked weak self is
 * checked before going on.
 */
#include "platform/ui/input_routing.h"

#include "platform/ui/host.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

// Walks the children from last to first, so a later child wins where siblings overlap; a disabled
// child under the point blocks the hit. The point moves into the child's client coordinates by its
// WindowRect offset: (30, 20) over a child at left 10, top 5 becomes (20, 15).
Window* HitChild(Window& w, Point pos) {
    const auto& children = w.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Window* child = *it;
        if (!child->IsVisible() || !child->WindowRect().contains(pos)) {
            continue;
        }
        if (!child->IsEnabled()) {
            return nullptr;
        }
        Point inChild{pos.x - child->WindowRect().left, pos.y - child->WindowRect().top};
        return HitChild(*child, inChild);
    }
    return &w;
}

void Deliver(Window& target, MouseAction action, const MouseEvent& e) {
    switch (action) {
        case MouseAction::Down:
            target.OnMouseDown(e);
            break;
        case MouseAction::Up:
            target.OnMouseUp(e);
            break;
        case MouseAction::Move:
            target.OnMouseMove(e);
            break;
        case MouseAction::DoubleClick:
            target.OnDoubleClick(e);
            break;
    }
}

// Offers the cursor choice to the target, then to each parent in turn; when none takes it, the
// arrow is set.
void AskForCursor(Window* target) {
    for (Window* w = target; w; w = w->Parent()) {
        if (w->OnSetCursor()) {
            return;
        }
    }
    Window::SetCursor(Cursor::Arrow);
}

}  // namespace

Window* HitTest(Window& top, Point pos) {
    if (!top.IsEnabled()) {
        return nullptr;
    }
    return HitChild(top, pos);
}

void DispatchMouse(Window& top, MouseAction action, Point pos, MouseButton button,
                   unsigned modifiers) {
    MouseEvent e;
    e.button = button;
    e.modifiers = modifiers;
    e.screen = top.ClientToScreen(pos);
    Window* target = Window::CaptureHolder();
    if (target) {
        // A window holding the capture gets everything and no set-cursor
        // request, so the cursor it chose stays.
        e.pos = target->ScreenToClient(e.screen);
        Deliver(*target, action, e);
        return;
    }
    target = HitTest(top, pos);
    if (!target) {
        return;
    }
    e.pos = target->ScreenToClient(e.screen);
    if (action == MouseAction::Move) {
        // The cursor request may destroy the target; the locked pointer outlives that call, and a
        // false value afterwards drops the event.
        auto alive = target->WeakSelf().lock();
        AskForCursor(target);
        if (!*alive) {
            return;
        }
    }
    Deliver(*target, action, e);
}

void DispatchPointerLeave(Window& top, Point pos) {
    // Without a capture nothing is sent; with one, DispatchMouse hands this move to the capture
    // holder at `pos`.
    if (Window::CaptureHolder()) {
        DispatchMouse(top, MouseAction::Move, pos);
    }
}

void DispatchWheel(Window& top, Point pos, int notches, unsigned modifiers) {
    MouseEvent e;
    e.modifiers = modifiers;
    e.screen = top.ClientToScreen(pos);
    // A disabled window in the way leaves the target null, and then nothing is sent.
    Window* target = Window::CaptureHolder();
    if (!target) {
        target = HitTest(top, pos);
    }
    // Each window up the chain gets the point in its own client coordinates and ends the walk by
    // handling the wheel or by being destroyed.
    for (Window* w = target; w; w = w->Parent()) {
        e.pos = w->ScreenToClient(e.screen);
        auto alive = w->WeakSelf().lock();
        if (w->OnMouseWheel(e, notches) || !*alive) {
            return;
        }
    }
}

void DispatchKey(Window& top, const KeyEvent& key) {
    if (!top.IsEnabled()) {
        return;
    }
    auto alive = top.WeakSelf().lock();
    if (top.OnPreTranslateKey(key) || !*alive) {
        return;
    }
    // The focus holder gets the key only when it lies in this top-level window; otherwise the
    // top-level window does.
    Window* receiver = Window::FocusHolder();
    if (!receiver || &receiver->TopLevel() != &top) {
        receiver = &top;
    }
    if (receiver->OnKeyDown(key) || !*alive) {
        return;
    }
    if (top.OnDialogKey(key) || !*alive) {
        return;
    }
    // A character goes out only when no step handled the key, and only to a receiver that still
    // holds the focus or is the top-level window itself.
    if (key.ch && Window::FocusHolder() == receiver) {
        receiver->OnChar(key.ch);
    } else if (key.ch && receiver == &top) {
        top.OnChar(key.ch);
    }
}

}  // namespace platform
