/*
 * Stores list items in a vector, with Holds bounding every read and write by index.
 */
#include "platform/ui/item_list.h"

#include <algorithm>

#include "platform/text/fold.h"

namespace platform {

int ItemList::Insert(int at, std::wstring text) {
    // An index out of range is pulled to the nearest end: with 4 items, -3 inserts at 0 and 10
    // inserts at 4.
    at = std::clamp(at, 0, Count());
    items_.insert(items_.begin() + at, {std::move(text), 0});
    return at;
}

int ItemList::SortedPlace(const std::wstring& text) const {
    // The list must already be in FoldAZ order; upper_bound compares folded texts, so an equal key
    // lands after the last equal item.
    const std::wstring key = FoldAZ(text);
    auto it = std::upper_bound(
        items_.begin(), items_.end(), key,
        [](const std::wstring& k, const Item& item) { return k < FoldAZ(item.text); });
    return static_cast<int>(it - items_.begin());
}

std::wstring ItemList::Text(int index) const {
    return Holds(index) ? items_[static_cast<size_t>(index)].text : std::wstring();
}

void ItemList::SetData(int index, std::int64_t data) {
    if (Holds(index)) {
        items_[static_cast<size_t>(index)].data = data;
    }
}

std::int64_t ItemList::Data(int index) const {
    return Holds(index) ? items_[static_cast<size_t>(index)].data : 0;
}

}  // namespace platform
