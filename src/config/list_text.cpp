/*
 * Splits a ";"-separated text into items and joins items back with one ";" between them; a lone
 * empty item joins to an empty text, which splits to no items.
 */
#include "config/list_text.h"

int SplitList(std::wstring_view text, std::vector<std::wstring>& items) {
    items.clear();
    if (text.empty()) {
        return 0;
    }
    size_t start = 0;
    for (;;) {
        const size_t separator = text.find(L';', start);
        if (separator == std::wstring_view::npos) {
            items.emplace_back(text.substr(start));
            break;
        }
        // "a;;b" gives "a", "" and "b"; "a;" gives "a" and an empty last item.
        items.emplace_back(text.substr(start, separator - start));
        start = separator + 1;
    }
    return static_cast<int>(items.size());
}

std::wstring JoinList(const std::vector<std::wstring>& items) {
    std::wstring joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            joined += L';';
        }
        joined += items[i];
    }
    return joined;
}
