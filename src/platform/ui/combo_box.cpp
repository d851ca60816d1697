/*
 * Keeps a combo box's item list, current selection and shown text, and keeps changes made by code
 * apart from choices made by the user. Each change to the items bumps version_, so the native list
 * is rebuilt only when it is stale. SetCurSel and TypedByUser change the text without notifying
 * anyone, while ChooseByUser notifies after it sets the selection. Key and character input feed
 * those same two user paths.
 */
#include "platform/ui/combo_box.h"

#include <algorithm>

#include "platform/gfx/device_context.h"
#include "platform/text/fold.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/notify.h"

namespace platform {

ComboBox::ComboBox() {
    SetTabStop(true);
}

// Every change to the items passes through here; the counter tells UpdateNative that its copy is
// out of date.
void ComboBox::ItemsChanged() {
    ++version_;
    SyncNative();
    Invalidate();
}

void ComboBox::ResetContent() {
    items_.Clear();
    curSel_ = -1;
    Window::SetText({});
    ItemsChanged();
}

int ComboBox::AddString(std::wstring text) {
    int at = GetCount();
    if (sorted_) {
        // When an item is inserted at or before the selection, the index moves up by one and still
        // points at the same text; for example, selection 2 with a new item at 1 becomes 3.
        at = items_.SortedPlace(text);
        if (curSel_ >= at) {
            ++curSel_;
        }
    }
    items_.Insert(at, std::move(text));
    ItemsChanged();
    return at;
}

void ComboBox::SetCurSel(int index) {
    int sel = index >= 0 && index < GetCount() ? index : -1;
    std::wstring text = items_.Text(sel);
    // Returns early only when both the index and the shown text already match, so text typed into
    // a combo is replaced even when the index is unchanged.
    if (sel == curSel_ && text == Text()) {
        return;
    }
    curSel_ = sel;
    Window::SetText(std::move(text));
    SyncNative();
    Invalidate();
}

int ComboBox::SelectString(std::wstring_view prefix) {
    std::wstring key = FoldAZ(prefix);
    for (int i = 0; i < GetCount(); ++i) {
        if (FoldAZ(items_.Text(i)).starts_with(key)) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

void ComboBox::ChooseByUser(int index) {
    if (index < 0 || index >= GetCount()) {
        return;
    }
    SetCurSel(index);
    Notify(kSelEndOk);
    Notify(kSelChange);
}

void ComboBox::TypedByUser(std::wstring text) {
    if (!editable_ || text == Text()) {
        return;
    }
    curSel_ = -1;
    Window::SetText(std::move(text));
    Invalidate();
}

bool ComboBox::OnKeyDown(const KeyEvent& e) {
    if (e.key == kKeyUp) {
        // Up from no selection picks item 0. Up from item 0 asks for -1, which ChooseByUser
        // ignores, so the list does not wrap. Down past the last item is ignored in the same way.
        ChooseByUser(curSel_ < 0 ? 0 : curSel_ - 1);
        return true;
    }
    if (e.key == kKeyDown) {
        ChooseByUser(curSel_ < 0 ? 0 : curSel_ + 1);
        return true;
    }
    // Backspace drops one character through the typed path; on a drop-down list the key is left
    // unhandled.
    if (e.key == kKeyBackSpace && editable_ && !Text().empty()) {
        TypedByUser(Text().substr(0, Text().size() - 1));
        return true;
    }
    return false;
}

void ComboBox::OnChar(wchar_t ch) {
    // Control characters below the space are ignored.
    if (ch >= 0x20) {
        TypedByUser(Text() + ch);
    }
}

Rect ComboBox::NativeRect() {
    // The closed box is 14 dialog units tall, clipped to the client rectangle.
    int closed = DialogUnitsToPixelsY(14, ScreenDpi());
    Rect all = ClientRect();
    return {all.left, all.top, all.right, std::min(all.bottom, all.top + closed)};
}

void ComboBox::PaintModel(DeviceContext& dc) {
    Rect box = NativeRect();
    dc.FillSolidRect(box, 0x7A7A7A);
    dc.FillSolidRect(box.shrunken(1), editable_ ? 0xFFFFFF : 0xE1E1E1);
    // The text stops one square short of the right edge; that square holds the arrow.
    Rect text{box.left + 3, box.top, box.right - box.height(), box.bottom};
    PaintCaption(dc, text, kTextSingleLine | kTextVCenter);
    Rect arrow{box.right - box.height(), box.top, box.right, box.bottom};
    dc.SetTextColor(0x000000);
    dc.DrawText(L"\u25BE", arrow, kTextSingleLine | kTextVCenter | kTextCenter);
}

}  // namespace platform
