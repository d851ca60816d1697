// A report list of one column: single selection, the selection always
// shown across the whole row, no header. Each row has a background colour
// of its own, given when it is inserted; the area below the last row shows
// row-high bands of two colours from the top. Texts are shown as they are
// ("&" included). Every change of a row's state (selected, focused), the
// program's own included, tells the parent (kItemChanged, with LastChange);
// a click below the last row clears the selection.
#pragma once
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/ui/standard_control.h"

namespace platform {

// Row state bits
constexpr unsigned kRowFocused = 0x0001;
constexpr unsigned kRowSelected = 0x0002;

class ListView : public StandardControl {
  public:
    struct Change {
        int item = -1;
        unsigned oldState = 0;
        unsigned newState = 0;
    };

    ListView();

    void SetStripeColors(COLORREF even, COLORREF odd);
    void SetSelectionColors(COLORREF background, COLORREF text);

    // The one column: its width does not change what is shown.
    void InsertColumn(std::wstring caption, int width);
    void SetColumnWidth(int width) { columnWidth_ = width; }

    int GetItemCount() const { return static_cast<int>(rows_.size()); }
    // Inserts before `index` (at the end when beyond); gives its index.
    int InsertItem(int index, std::wstring text, COLORREF background);
    void DeleteItem(int index);
    void DeleteAllItems();
    std::wstring GetItemText(int index) const;
    void SetItemText(int index, std::wstring text);
    unsigned GetItemState(int index) const;
    // Changes the bits of `mask` to those of `state`, of every row for -1.
    void SetItemState(int index, unsigned state, unsigned mask);
    // The first selected row, -1 when none is.
    int GetNextSelected() const;
    void EnsureVisible(int index);
    // The change being told; only valid inside the notification.
    const Change& LastChange() const { return change_; }

    // A click by the user on row `index` (-1: below the last row).
    void ClickByUser(int index);

    int RowHeight() const { return GetFont().pixel_height() + 6; }

    void OnMouseDown(const MouseEvent& e) override;
    bool OnKeyDown(const KeyEvent& e) override;

  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;

  private:
    struct Row {
        std::wstring text;
        COLORREF background = 0xFFFFFF;
        unsigned state = 0;
    };
    void ChangeState(int index, unsigned state, unsigned mask);
    void RowsChanged();
    COLORREF BandColor(int band) const { return band % 2 == 0 ? stripeEven_ : stripeOdd_; }

    friend struct ListViewNative;
    std::vector<Row> rows_;
    std::wstring columnCaption_;
    int columnWidth_ = 0;
    COLORREF stripeEven_ = 0xFFFFFF;
    COLORREF stripeOdd_ = 0xFFFFFF;
    COLORREF selectedBackground_ = 0xD77800;
    COLORREF selectedText_ = 0xFFFFFF;
    int topRow_ = 0;       // the first row shown without a display
    int visibleRow_ = -1;  // asked to be brought into view, for the native list
    Change change_;
    unsigned version_ = 0;
    unsigned nativeVersion_ = ~0u;
    std::string nativeStyle_;  // the colours the native list was given
};

}  // namespace platform
