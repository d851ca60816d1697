// Comparisons without regard to case lower only the ASCII letters A-Z.
#pragma once

#include <string>
#include <string_view>

namespace platform {

wchar_t FoldAZ(wchar_t c);
std::wstring FoldAZ(std::wstring_view text);
bool EqualsFoldAZ(std::wstring_view a, std::wstring_view b);

}  // namespace platform
