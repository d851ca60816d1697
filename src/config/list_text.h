// Lists stored as one text, items separated by ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cuts at every ";" without trimming; the piece after the last ";" always
// counts, even when empty. An empty text gives no items. Answers the count.
int SplitList(std::wstring_view text, std::vector<std::wstring>& items);

std::wstring JoinList(const std::vector<std::wstring>& items);
