#include "platform/ui/spin_control.h"

#include "platform/gfx/device_context.h"
#include "platform/ui/notify.h"

namespace platform {

SpinControl::SpinControl() {
    SetTabStop(true);
}

void SpinControl::PressByUser(int delta) {
    if (!IsEnabled()) {
        return;
    }
    delta_ = delta;
    SendCommand(kDeltaPos);
    delta_ = 0;
}

void SpinControl::OnMouseDown(const MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        SetFocus();
        PressByUser(e.pos.y < ClientRect().height() / 2 ? -1 : 1);
    }
}

void SpinControl::OnDoubleClick(const MouseEvent& e) {
    OnMouseDown(e);
}

bool SpinControl::OnKeyDown(const KeyEvent& e) {
    if (e.key == kKeyUp || e.key == kKeyDown) {
        PressByUser(e.key == kKeyUp ? -1 : 1);
        return true;
    }
    return false;
}

void SpinControl::PaintModel(DeviceContext& dc) {
    Rect all = ClientRect();
    Rect up{all.left, all.top, all.right, all.top + all.height() / 2};
    Rect down{all.left, up.bottom, all.right, all.bottom};
    for (const Rect& half : {up, down}) {
        dc.FillSolidRect(half, 0x7A7A7A);
        dc.FillSolidRect(half.shrunken(1), 0xE1E1E1);
    }
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextColor(IsEnabled() ? 0x000000 : 0x808080);
    dc.DrawText(L"\u25B4", up, kTextSingleLine | kTextVCenter | kTextCenter);
    dc.DrawText(L"\u25BE", down, kTextSingleLine | kTextVCenter | kTextCenter);
}

}  // namespace platform
