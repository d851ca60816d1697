// A combo box: a drop-down list (a choice among its items only) or a
// drop-down combo (an edit field above the list). Items have a number of
// the owner's and can be kept sorted (A-Z folded, as they are added). A
// choice by the user from the list tells the parent (kSelEndOk, then
// kSelChange); text typed into a combo's field is no choice: it leaves the
// box without a current item and tells nobody, as does a selection set by
// code.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/item_list.h"
#include "platform/ui/standard_control.h"

namespace platform {

class ComboBox : public StandardControl {
  public:
    ComboBox();

    // Set before the box is first shown.
    void SetEditable(bool editable) { editable_ = editable; }
    bool IsEditable() const { return editable_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }

    void ResetContent();
    // Adds at the end, or at its place when sorted; gives its index.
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
    // Selects the first item that begins with `prefix` (A-Z folded); gives
    // its index, or -1 leaving the selection as it was.
    int SelectString(std::wstring_view prefix);

    // A choice by the user from the list (the native list, the arrow keys).
    void ChooseByUser(int index);
    // Text typed by the user into a combo's field.
    void TypedByUser(std::wstring text);

    bool OnKeyDown(const KeyEvent& e) override;
    void OnChar(wchar_t ch) override;

  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;
    // The closed box: the template's rectangle holds the dropped list too.
    Rect NativeRect() override;

  private:
    void ItemsChanged();

    ItemList items_;
    int curSel_ = -1;
    bool editable_ = false;
    bool sorted_ = false;
    unsigned version_ = 0;
    unsigned nativeVersion_ = ~0u;
};

}  // namespace platform
