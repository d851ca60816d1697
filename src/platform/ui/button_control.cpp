/*
 * Turns left-button presses and the space key into clicks. A press takes the focus and the capture
 * and draws the button pushed. While pressing, a move draws it pushed only inside the client
 * rectangle. A release inside runs Click, which sends kClicked. pressing_ is the state these
 * handlers share, and OnCaptureLost clears it so that a later release does nothing.
 */
#include "platform/ui/button_control.h"

#include "platform/ui/notify.h"

namespace platform {

ButtonControl::ButtonControl() {
    SetTabStop(true);
}

void ButtonControl::Click() {
    SendCommand(kClicked);
}

void ButtonControl::OnMouseDown(const MouseEvent& e) {
    if (e.button != MouseButton::Left) {
        return;
    }
    SetFocus();
    pressing_ = true;
    SetCapture();
    SetPushed(true);
}

void ButtonControl::OnDoubleClick(const MouseEvent& e) {
    OnMouseDown(e);
}

void ButtonControl::OnMouseMove(const MouseEvent& e) {
    if (pressing_) {
        SetPushed(ClientRect().contains(e.pos));
    }
}

void ButtonControl::OnMouseUp(const MouseEvent& e) {
    if (e.button != MouseButton::Left || !pressing_) {
        return;
    }
    // The hit test is taken before the state is reset, so a release outside cancels the press
    // without a click.
    bool click = ClientRect().contains(e.pos);
    pressing_ = false;
    SetPushed(false);
    ReleaseCapture();
    if (click) {
        Click();
    }
}

void ButtonControl::OnCaptureLost() {
    pressing_ = false;
    SetPushed(false);
}

bool ButtonControl::OnKeyDown(const KeyEvent& e) {
    if (e.key == kKeySpace && e.modifiers == 0) {
        Click();
        return true;
    }
    return false;
}

void ButtonControl::SetPushed(bool pushed) {
    if (pushed != pushed_) {
        pushed_ = pushed;
        Invalidate();
    }
}

}  // namespace platform
