/*
 * Draws a group box without a display: a grey frame with its caption inset on top.
 */
#include "platform/ui/group_box.h"

#include "platform/gfx/device_context.h"

namespace platform {

void GroupBox::PaintModel(DeviceContext& dc) {
    Rect all = ClientRect();
    int captionHeight = GetFont().pixel_height();
    // The frame's top runs through the caption's middle: a 14-pixel font puts it 7 pixels down.
    Rect frame{all.left, all.top + captionHeight / 2, all.right, all.bottom};
    dc.SelectPen(Pen::Solid(0xA0A0A0));
    dc.SelectBrush(Brush::Null());
    dc.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
    Rect caption{all.left + 8, all.top, all.right - 8, all.top + captionHeight + 2};
    PaintCaption(dc, caption, kTextSingleLine);
}

}  // namespace platform
