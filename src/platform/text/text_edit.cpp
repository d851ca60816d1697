/*
 * Small text helpers built on the "C" white-space test. ReplaceAll builds the result in a new
 * buffer in one pass and swaps it in, and the trims shrink a view, so their results point into the
 * caller's storage.
 */
#include "platform/text/text_edit.h"

namespace platform {

bool IsBlank(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    if (from.empty()) {
        return;
    }
    // With no match the text is left untouched and no copy is made.
    size_t at = text.find(from);
    if (at == std::wstring::npos) {
        return;
    }
    std::wstring out;
    out.reserve(text.size());
    size_t start = 0;
    while (at != std::wstring::npos) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
        // The search resumes after the match, so "aaa" with "aa" replaced by "b" gives "ba".
        at = text.find(from, start);
    }
    out.append(text, start, std::wstring::npos);
    text.swap(out);
}

std::wstring_view TrimBlanksRight(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::wstring_view TrimBlanks(std::wstring_view text) {
    text = TrimBlanksRight(text);
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace platform
