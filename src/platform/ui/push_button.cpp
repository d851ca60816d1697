/*
 * Draws the push button's picture without a display: a one-pixel frame whose shade shows focus, a
 * face whose shade shows the pushed state, then the centred caption.
 */
#include "platform/ui/push_button.h"

#include "platform/gfx/device_context.h"

namespace platform {

void PushButton::PaintModel(DeviceContext& dc) {
    Rect all = ClientRect();
    dc.FillSolidRect(all, HasFocus() ? 0x000000 : 0x7A7A7A);
    dc.FillSolidRect(all.shrunken(1), IsPushed() ? 0xCCCCCC : 0xE1E1E1);
    PaintCaption(dc, all, kTextCenter | kTextVCenter | kTextSingleLine);
}

}  // namespace platform
