/*
 * Maps a button's pushed and focus state to GetState and DrawItem bits; painting hands them to
 * DrawItem with the client rectangle, and each focus change repaints.
 */
#include "platform/ui/button.h"

namespace platform {

unsigned ButtonWindow::GetState() const {
    return (IsPushed() ? kButtonPushed : 0u) | (HasFocus() ? kButtonFocus : 0u);
}

void ButtonWindow::DrawItem(const DrawItemInfo&) {}

void ButtonWindow::OnPaint(DeviceContext& dc) {
    unsigned state = (IsPushed() ? kDrawSelected : 0u) | (HasFocus() ? kDrawFocus : 0u);
    DrawItem({dc, ClientRect(), state});
}

void ButtonWindow::OnFocusIn() {
    Invalidate();
}
void ButtonWindow::OnFocusOut() {
    Invalidate();
}

}  // namespace platform
