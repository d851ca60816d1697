/*
 * Holds what the standard controls share: the font, the text, focus and the paint pass. Each
 * change writes the state into the native widget and repaints; painting draws the control's own
 * picture only when it sits on no display at all.
 */
#include "platform/ui/standard_control.h"

#include "platform/gfx/device_context.h"

namespace platform {

void StandardControl::SetFont(const Font& font) {
    font_ = font;
    SyncNative();
    Invalidate();
}

void StandardControl::SetText(std::wstring text) {
    // Setting the same text returns at once, with no widget write and no repaint.
    if (text == Text()) {
        return;
    }
    Window::SetText(std::move(text));
    SyncNative();
    Invalidate();
}

void StandardControl::OnPaint(DeviceContext& dc) {
    if (NativeWidget()) {
        return;  // the widget shows the control
    }
    if (OnDisplay()) {
        // The widget will show it, made after the paint, not inside it.
        Post([this] { SyncNative(); });
        return;
    }
    PaintModel(dc);
}

void StandardControl::OnFocusIn() {
    // The widget takes the focus first; the repaint then shows focus in the picture without a
    // display.
    FocusNative(true);
    Invalidate();
}

void StandardControl::OnFocusOut() {
    FocusNative(false);
    Invalidate();
}

void StandardControl::OnDestroy() {
    DropNative();
}

void StandardControl::Notify(int code) {
    if (!ChangesHeld::Active()) {
        SendCommand(code);
    }
}

void StandardControl::PaintCaption(DeviceContext& dc, Rect rect, unsigned format) {
    // The control's own font is selected, so the picture uses the same font as the widget's style.
    dc.SelectFont(font_);
    dc.SetTextColor(IsEnabled() ? 0x000000 : 0x808080);
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.DrawText(Text(), rect, format | kTextNoPrefix);
}

}  // namespace platform
