/*
 * Implements the edit field for both hosts: text and caret bookkeeping, change notices, state
 * colours, the frame and the text area, and typing when there is no native entry. A programmatic
 * SetText and a user edit both end in Notify(kEditChange), and each does so only when the text
 * really differs. The text area is cached with the frame size it was worked out for. EnsureFrame
 * redoes it lazily after a size change. RecalcFrame redoes it at once, pushes it to the native
 * entry and repaints.
 */
#include "platform/ui/edit_control.h"

#include <algorithm>

#include "platform/gfx/device_context.h"

namespace platform {

EditControl::EditControl() {
    SetTabStop(true);
}

void EditControl::SetText(std::wstring text) {
    if (text == Text()) {
        return;
    }
    // A programmatic change leaves the caret at the end: "abc" gives caret 3.
    caret_ = text.size();
    StandardControl::SetText(std::move(text));
    Notify(kEditChange);
}

void EditControl::UserEdited(std::wstring text, size_t caret) {
    // The caret is clamped and stored before the equality test, so a caret move with unchanged
    // text is still recorded. A caret of 9 in "abc" becomes 3.
    caret_ = std::min(caret, text.size());
    if (text == Text()) {
        return;
    }
    // Goes to Window::SetText directly and repaints here, rather than through
    // StandardControl::SetText.
    Window::SetText(std::move(text));
    Invalidate();
    Notify(kEditChange);
}

void EditControl::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) {
        return;
    }
    readOnly_ = readOnly;
    // SyncNative carries the new state to the entry, both its editable flag and its style, which
    // hides the caret when read-only.
    SyncNative();
    Invalidate();
}

void EditControl::SetFont(const Font& font) {
    StandardControl::SetFont(font);
    // The text area depends on the font, so it is recomputed at once. EnsureFrame only notices
    // size changes.
    RecalcFrame();
}

void EditControl::SetColors(COLORREF text, COLORREF background) {
    textColor_ = text;
    background_ = background;
    SyncNative();
    Invalidate();
}

void EditControl::SetReadOnlyColors(COLORREF text, COLORREF background) {
    readOnlyText_ = text;
    readOnlyBackground_ = background;
    SyncNative();
    Invalidate();
}

Rect EditControl::CalcTextArea() {
    return ClientRect().shrunken(kBorder);
}

void EditControl::RecalcFrame() {
    frameSize_ = WindowRect().size();
    textArea_ = CalcTextArea();
    SyncNative();
    Invalidate();
}

void EditControl::EnsureFrame() {
    // Only the size is compared. Font changes reach RecalcFrame through SetFont instead.
    if (WindowRect().size() != frameSize_) {
        frameSize_ = WindowRect().size();
        textArea_ = CalcTextArea();
    }
}

const Rect& EditControl::TextArea() {
    EnsureFrame();
    return textArea_;
}

void EditControl::PaintFrame(DeviceContext& dc) {
    // A thin grey line with the field's colour inside it.
    Rect all = ClientRect();
    dc.FillSolidRect(all, 0x7A7A7A);
    // Filling the whole client area grey and then the rectangle one pixel in leaves a one-pixel
    // line. With kBorder 2, one pixel of background lies between that line and the text area.
    dc.FillSolidRect(all.shrunken(1), BackgroundColor());
}

void EditControl::OnPaint(DeviceContext& dc) {
    EnsureFrame();
    PaintFrame(dc);
    dc.FillSolidRect(textArea_, BackgroundColor());
    StandardControl::OnPaint(dc);
}

void EditControl::PaintModel(DeviceContext& dc) {
    dc.SelectFont(GetFont());
    dc.SetTextColor(TextColor());
    dc.SetBkMode(BackgroundMode::Transparent);
    // An inset of one pixel at each side, matching the entry's "padding: 0 1px" in its native
    // style.
    Rect line{textArea_.left + 1, textArea_.top, textArea_.right - 1, textArea_.bottom};
    dc.DrawText(Text(), line, kTextSingleLine | kTextVCenter | kTextNoPrefix);
}

void EditControl::OnSize() {
    RecalcFrame();
}

void EditControl::OnMouseDown(const MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        SetFocus();
    }
}

bool EditControl::OnSetCursor() {
    SetCursor(Cursor::IBeam);
    return true;
}

bool EditControl::OnKeyDown(const KeyEvent& e) {
    if (NativeWidget()) {
        // Returning false passes the key on unhandled.
        return false;  // the entry has typed it already
    }
    std::wstring text = Text();
    // caret_ may exceed the text after an outside change, so it is clamped before use.
    size_t caret = std::min(caret_, text.size());
    switch (e.key) {
        case kKeyLeft:
            caret_ = caret > 0 ? caret - 1 : 0;
            return true;
        case kKeyRight:
            caret_ = std::min(caret + 1, text.size());
            return true;
        case kKeyHome:
            caret_ = 0;
            return true;
        case kKeyEnd:
            caret_ = text.size();
            return true;
        case kKeyBackSpace:
            if (!readOnly_ && caret > 0) {
                // Backspace in "abcd" with caret 3 erases the 'c' at index 2, and the caret
                // becomes 2.
                text.erase(caret - 1, 1);
                UserEdited(std::move(text), caret - 1);
            }
            return true;
        case kKeyDelete:
            if (!readOnly_ && caret < text.size()) {
                text.erase(caret, 1);
                // Delete removes the character after the caret, and the caret stays where it is.
                UserEdited(std::move(text), caret);
            }
            return true;
        default:
            return false;
    }
}

void EditControl::OnFocusOut() {
    StandardControl::OnFocusOut();
    // Left for another control: the field shows where its text begins
    // again, as one that was never typed into does.
    ShowTextStart();
}

void EditControl::OnChar(wchar_t ch) {
    // Characters below 0x20 (control characters such as tab or newline) are not inserted.
    if (NativeWidget() || readOnly_ || ch < 0x20) {
        return;
    }
    std::wstring text = Text();
    size_t caret = std::min(caret_, text.size());
    text.insert(caret, 1, ch);
    // The caret lands after the inserted character: 'x' at caret 1 in "ab" gives "axb" with caret
    // 2.
    UserEdited(std::move(text), caret + 1);
}

}  // namespace platform
