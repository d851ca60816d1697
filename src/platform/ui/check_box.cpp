/*
 * Keeps the check state and mirrors it to the native widget. A click toggles the state, then sends
 * the click on. PaintModel draws the box and caption itself.
 */
#include "platform/ui/check_box.h"

#include "platform/gfx/device_context.h"

namespace platform {

void CheckBox::SetCheck(bool checked) {
    if (checked != checked_) {
        checked_ = checked;
        SyncNative();
        Invalidate();
    }
}

void CheckBox::Click() {
    SetCheck(!checked_);
    ButtonControl::Click();
}

void CheckBox::PaintModel(DeviceContext& dc) {
    Rect all = ClientRect();
    // The box is at most 13 pixels square, smaller in a shorter control, and centred vertically.
    int side = std::min(13, all.height());
    Rect box = Rect::from_size(0, (all.height() - side) / 2, side, side);
    dc.FillSolidRect(box, 0x333333);
    dc.FillSolidRect(box.shrunken(1), checked_ ? 0x333333 : 0xFFFFFF);
    Rect caption{box.right + 4, 0, all.right, all.bottom};
    PaintCaption(dc, caption, kTextVCenter | kTextSingleLine);
}

}  // namespace platform
