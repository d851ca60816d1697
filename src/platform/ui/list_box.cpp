/*
 * Keeps a list box's items and selection in the model and mirrors them into a native list. Every
 * item change bumps version_ so the native side refills, while selection changes only resync.
 * Clicks and the Up and Down keys go through ChooseByUser, the only path here that notifies the
 * parent.
 */
#include "platform/ui/list_box.h"

#include "platform/gfx/device_context.h"
#include "platform/ui/notify.h"

namespace platform {

ListBox::ListBox() {
    SetTabStop(true);
}

void ListBox::ItemsChanged() {
    // Bumping version_ before SyncNative is what makes UpdateNative rebuild the native rows.
    ++version_;
    SyncNative();
    Invalidate();
}

void ListBox::ResetContent() {
    items_.Clear();
    // The selection is reset along with the items, so curSel_ never points past the emptied list.
    curSel_ = -1;
    ItemsChanged();
}

int ListBox::AddString(std::wstring text) {
    const int at = items_.Insert(GetCount(), std::move(text));
    ItemsChanged();
    return at;
}

void ListBox::SetCurSel(int index) {
    // Anything out of range becomes -1; nothing is resynced or repainted when the selection stays
    // the same.
    int sel = index >= 0 && index < GetCount() ? index : -1;
    if (sel != curSel_) {
        curSel_ = sel;
        SyncNative();
        Invalidate();
    }
}

void ListBox::ChooseByUser(int index) {
    if (index < 0 || index >= GetCount()) {
        return;
    }
    SetCurSel(index);
    if (notify_) {
        Notify(kSelChange);
    }
}

void ListBox::OnMouseDown(const MouseEvent& e) {
    if (e.button != MouseButton::Left) {
        return;
    }
    SetFocus();
    // Rows are ItemHeight tall: with a 12-pixel font that is 16, so a click at y 40 chooses index
    // 2; below the last row ChooseByUser ignores the click.
    ChooseByUser(e.pos.y / ItemHeight());
}

bool ListBox::OnKeyDown(const KeyEvent& e) {
    if (e.key == kKeyUp) {
        // With no selection either arrow picks the first row; at either end the new index is out
        // of range and ignored, yet the key still counts as handled.
        ChooseByUser(curSel_ < 0 ? 0 : curSel_ - 1);
        return true;
    }
    if (e.key == kKeyDown) {
        ChooseByUser(curSel_ < 0 ? 0 : curSel_ + 1);
        return true;
    }
    return false;
}

void ListBox::PaintModel(DeviceContext& dc) {
    Rect all = ClientRect();
    dc.FillSolidRect(all, 0x7A7A7A);
    dc.FillSolidRect(all.shrunken(1), 0xFFFFFF);
    dc.SelectFont(GetFont());
    dc.SetBkMode(BackgroundMode::Transparent);
    for (int i = 0; i < GetCount(); ++i) {
        // Rows start one pixel in, inside the grey border, and are drawn for every item, even past
        // the bottom edge.
        Rect row = Rect::from_size(1, 1 + i * ItemHeight(), all.width() - 2, ItemHeight());
        bool selected = i == curSel_;
        if (selected) {
            dc.FillSolidRect(row, 0xD77800);
        }
        dc.SetTextColor(selected ? 0xFFFFFF : 0x000000);
        Rect text{row.left + 2, row.top, row.right, row.bottom};
        dc.DrawText(items_.Text(i), text, kTextSingleLine | kTextVCenter | kTextNoPrefix);
    }
}

}  // namespace platform
