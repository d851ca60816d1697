#include "platform/ui/button.h"

namespace platform {

ButtonWindow::ButtonWindow() {
    SetTabStop(true);
}

unsigned ButtonWindow::GetState() const {
    return (pushed_ ? kButtonPushed : 0u) | (HasFocus() ? kButtonFocus : 0u);
}

void ButtonWindow::DrawItem(const DrawItemInfo&) {}

void ButtonWindow::Click() {
    SendCommand(kClicked);
}

void ButtonWindow::OnPaint(DeviceContext& dc) {
    unsigned state = (pushed_ ? kDrawSelected : 0u) | (HasFocus() ? kDrawFocus : 0u);
    DrawItem({dc, ClientRect(), state});
}

void ButtonWindow::OnMouseDown(const MouseEvent& e) {
    if (e.button != MouseButton::Left) {
        return;
    }
    SetFocus();
    pressing_ = true;
    SetCapture();
    SetPushed(true);
}

void ButtonWindow::OnDoubleClick(const MouseEvent& e) {
    OnMouseDown(e);
}

void ButtonWindow::OnMouseMove(const MouseEvent& e) {
    if (pressing_) {
        SetPushed(ClientRect().contains(e.pos));
    }
}

void ButtonWindow::OnMouseUp(const MouseEvent& e) {
    if (e.button != MouseButton::Left || !pressing_) {
        return;
    }
    bool click = ClientRect().contains(e.pos);
    pressing_ = false;
    SetPushed(false);
    ReleaseCapture();
    if (click) {
        Click();
    }
}

void ButtonWindow::OnCaptureLost() {
    // Another window took the mouse: the press is over without a click.
    pressing_ = false;
    SetPushed(false);
}

bool ButtonWindow::OnKeyDown(const KeyEvent& e) {
    if (e.key == kKeySpace && e.modifiers == 0) {
        Click();
        return true;
    }
    return false;
}

void ButtonWindow::OnFocusIn() {
    Invalidate();
}
void ButtonWindow::OnFocusOut() {
    Invalidate();
}

void ButtonWindow::SetPushed(bool pushed) {
    if (pushed != pushed_) {
        pushed_ = pushed;
        Invalidate();
    }
}

}  // namespace platform
