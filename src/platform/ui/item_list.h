// The items of a list box or a combo box: texts, each with a number of the
// owner's. Indexes out of range read as an empty text and 0, and are not
// written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ItemList {
  public:
    struct Item {
        std::wstring text;
        std::int64_t data = 0;
    };

    int Count() const { return static_cast<int>(items_.size()); }
    bool Holds(int index) const { return index >= 0 && index < Count(); }
    const std::vector<Item>& Items() const { return items_; }

    void Clear() { items_.clear(); }
    // Inserts before `at` (at most Count()); gives the new item's index.
    int Insert(int at, std::wstring text);
    // Where `text` goes among items kept in A-Z-folded order: after those
    // that sort equal.
    int SortedPlace(const std::wstring& text) const;

    std::wstring Text(int index) const;
    void SetData(int index, std::int64_t data);
    std::int64_t Data(int index) const;

  private:
    std::vector<Item> items_;
};

}  // namespace platform
