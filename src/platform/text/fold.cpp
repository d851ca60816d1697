/*
 * Lowers only A to Z by adding 32 and leaves every other character as it is, so folding never
 * changes a text's length and EqualsFoldAZ compares position by position.
 */
#include "platform/text/fold.h"

namespace platform {

wchar_t FoldAZ(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
}

std::wstring FoldAZ(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        c = FoldAZ(c);
    }
    return out;
}

bool EqualsFoldAZ(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAZ(a[i]) != FoldAZ(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
