#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces every occurrence of `from` (not empty) by `to`, left to right; the
// text put in is not searched again.
void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to);

// The white space of the "C" locale: blank, TAB, LF, VT, FF, CR.
bool IsBlank(wchar_t c);

// Removes white space (blank, TAB, CR, LF, VT, FF) from the ends.
std::wstring_view TrimBlanks(std::wstring_view text);
std::wstring_view TrimBlanksRight(std::wstring_view text);

}  // namespace platform
