/*
 * Keeps a list view's rows, each with text, background and state bits, plus a single scroll
 * position topRow_. Any row or colour change bumps version_ and resyncs the native widget. State
 * changes go through ChangeState, which sends kItemChanged for each row whose bits really change,
 * with change_ describing it during the send. Given a single index, SetItemState clears the
 * selected or focused bit from every other row first; clicks and arrow keys reach it through
 * ClickByUser.
 */
#include "platform/ui/list_view.h"

#include <algorithm>

#include "platform/gfx/device_context.h"
#include "platform/ui/notify.h"

namespace platform {

ListView::ListView() {
    SetTabStop(true);
}

void ListView::SetStripeColors(COLORREF even, COLORREF odd) {
    stripeEven_ = even;
    stripeOdd_ = odd;
    // Colour changes go through RowsChanged too, so the native widget is resynced and the view
    // repainted with them.
    RowsChanged();
}

void ListView::SetSelectionColors(COLORREF background, COLORREF text) {
    selectedBackground_ = background;
    selectedText_ = text;
    RowsChanged();
}

void ListView::InsertColumn(std::wstring caption, int width) {
    // Only one column is kept: a second call replaces the caption and width.
    columnCaption_ = std::move(caption);
    columnWidth_ = width;
}

void ListView::RowsChanged() {
    ++version_;
    SyncNative();
    Invalidate();
}

int ListView::InsertItem(int index, std::wstring text, COLORREF background) {
    // An index out of range inserts at the nearest end, and each new row starts with no state
    // bits.
    int at = std::clamp(index, 0, GetItemCount());
    rows_.insert(rows_.begin() + at, {std::move(text), background, 0});
    RowsChanged();
    return at;
}

void ListView::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return;
    }
    rows_.erase(rows_.begin() + index);
    RowsChanged();
}

void ListView::DeleteAllItems() {
    rows_.clear();
    // Clearing every row also scrolls back to the top.
    topRow_ = 0;
    RowsChanged();
}

std::wstring ListView::GetItemText(int index) const {
    return index >= 0 && index < GetItemCount() ? rows_[static_cast<size_t>(index)].text
                                                : std::wstring();
}

void ListView::SetItemText(int index, std::wstring text) {
    if (index >= 0 && index < GetItemCount()) {
        rows_[static_cast<size_t>(index)].text = std::move(text);
        RowsChanged();
    }
}

unsigned ListView::GetItemState(int index) const {
    return index >= 0 && index < GetItemCount() ? rows_[static_cast<size_t>(index)].state : 0;
}

void ListView::ChangeState(int index, unsigned state, unsigned mask) {
    // The index must be in range, since nothing checks it here. Bits inside mask come from state
    // and the rest stay: a row with kRowSelected and kRowFocused, given state 0 and mask
    // kRowSelected, keeps only kRowFocused.
    Row& row = rows_[static_cast<size_t>(index)];
    unsigned wanted = (row.state & ~mask) | (state & mask);
    // Nothing is sent when the bits would not change.
    if (wanted == row.state) {
        return;
    }
    Change change{index, row.state, wanted};
    row.state = wanted;
    SyncNative();
    Invalidate();
    // change_ is filled only while kItemChanged goes out and is reset afterwards, so it describes
    // the change the handler is being told about.
    change_ = change;
    SendCommand(kItemChanged);
    change_ = {};
}

void ListView::SetItemState(int index, unsigned state, unsigned mask) {
    if (index == -1) {
        // A handler may change the rows: check the bounds at every step.
        for (int i = 0; i < GetItemCount(); ++i) {
            ChangeState(i, state, mask);
        }
        return;
    }
    if (index >= 0 && index < GetItemCount()) {
        // One row holds the selection and one the focus.
        if (state & mask & kRowSelected) {
            // Other rows lose the bit before `index` gains it, so handlers hear of each
            // deselection first.
            for (int i = 0; i < GetItemCount(); ++i) {
                if (i != index) {
                    ChangeState(i, 0, kRowSelected);
                }
            }
        }
        if (state & mask & kRowFocused) {
            for (int i = 0; i < GetItemCount(); ++i) {
                if (i != index) {
                    ChangeState(i, 0, kRowFocused);
                }
            }
        }
        // The handlers above may have deleted rows, so the bound is checked again.
        if (index < GetItemCount()) {
            ChangeState(index, state, mask);
        }
    }
}

int ListView::GetNextSelected() const {
    // The search always starts at row 0, giving the first selected row, or -1 when there is none.
    for (int i = 0; i < GetItemCount(); ++i) {
        if (rows_[static_cast<size_t>(i)].state & kRowSelected) {
            return i;
        }
    }
    return -1;
}

void ListView::EnsureVisible(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return;
    }
    // Counts the whole rows that fit, at least 1: a 100-pixel view with 18-pixel rows shows 5, so
    // from topRow_ 0, index 7 scrolls to topRow_ 3.
    int shown = std::max(1, ClientRect().height() / RowHeight());
    if (index < topRow_) {
        topRow_ = index;
    } else if (index >= topRow_ + shown) {
        topRow_ = index - shown + 1;
    }
    // visibleRow_ keeps the row asked for and is resynced along with the scroll position.
    visibleRow_ = index;
    SyncNative();
    Invalidate();
}

void ListView::ClickByUser(int index) {
    if (index < 0 || index >= GetItemCount()) {
        // A click off the rows clears the selection of every row but leaves the focus bit where it
        // is.
        SetItemState(-1, 0, kRowSelected);
        return;
    }
    SetItemState(index, kRowSelected | kRowFocused, kRowSelected | kRowFocused);
}

void ListView::OnMouseDown(const MouseEvent& e) {
    if (e.button != MouseButton::Left) {
        return;
    }
    SetFocus();
    // Rows are counted from topRow_, and a click below the last row becomes -1.
    int index = topRow_ + e.pos.y / RowHeight();
    ClickByUser(index < GetItemCount() ? index : -1);
}

bool ListView::OnKeyDown(const KeyEvent& e) {
    if (e.key != kKeyUp && e.key != kKeyDown) {
        return false;
    }
    int at = GetNextSelected();
    // With no selection either arrow goes to row 0; at the ends nothing moves, yet the key counts
    // as handled.
    int next = at < 0 ? 0 : at + (e.key == kKeyUp ? -1 : 1);
    if (next >= 0 && next < GetItemCount()) {
        ClickByUser(next);
        EnsureVisible(next);
    }
    return true;
}

void ListView::PaintModel(DeviceContext& dc) {
    Rect all = ClientRect();
    int h = RowHeight();
    // Stripes fill the whole client height first, so the area below the last row still shows the
    // band colours.
    for (int band = 0; band * h < all.height(); ++band) {
        dc.FillSolidRect(Rect::from_size(0, band * h, all.width(), h), BandColor(band));
    }
    dc.SelectFont(GetFont());
    dc.SetBkMode(BackgroundMode::Transparent);
    // Rows then paint over their bands from topRow_ until the view is full: selected rows in the
    // selection colours, the others in their own background.
    for (int i = topRow_; i < GetItemCount() && (i - topRow_) * h < all.height(); ++i) {
        const Row& row = rows_[static_cast<size_t>(i)];
        Rect band = Rect::from_size(0, (i - topRow_) * h, all.width(), h);
        bool selected = (row.state & kRowSelected) != 0;
        dc.FillSolidRect(band, selected ? selectedBackground_ : row.background);
        dc.SetTextColor(selected ? selectedText_ : 0x000000);
        Rect text{band.left + 4, band.top, band.right - 2, band.bottom};
        dc.DrawText(row.text, text, kTextSingleLine | kTextVCenter | kTextNoPrefix);
    }
}

}  // namespace platform
