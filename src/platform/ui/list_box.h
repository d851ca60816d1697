// A list box: one column of texts, each with a number of the owner's, one
// of them selected or none. A choice by the user tells the parent
// (kSelChange) when the box notifies; a selection set by code tells nobody.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/item_list.h"
#include "platform/ui/standard_control.h"

namespace platform {

class ListBox : public StandardControl {
  public:
    ListBox();

    void SetNotify(bool notify) { notify_ = notify; }

    void ResetContent();
    // Appends; gives the new item's index.
    int AddString(std::wstring text);
    int GetCount() const { return items_.Count(); }
    std::wstring GetItemText(int index) const { return items_.Text(index); }
    void SetItemData(int index, std::int64_t data) { items_.SetData(index, data); }
    // 0 for an index out of range.
    std::int64_t GetItemData(int index) const { return items_.Data(index); }
    // -1: none.
    int GetCurSel() const { return curSel_; }
    // An index out of range selects nothing.
    void SetCurSel(int index);

    int ItemHeight() const { return GetFont().pixel_height() + 4; }
    // A choice by the user (a click, the arrow keys, the native list).
    void ChooseByUser(int index);

    void OnMouseDown(const MouseEvent& e) override;
    bool OnKeyDown(const KeyEvent& e) override;

  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;

  private:
    void ItemsChanged();

    ItemList items_;
    int curSel_ = -1;
    bool notify_ = false;
    unsigned version_ = 0;          // counts changes of the items
    unsigned nativeVersion_ = ~0u;  // the items the native list holds
};

}  // namespace platform
