// The language the user interface shows its texts in, as a language tag
// ("ja", "zh-CN", "ar"). Drawing reads it to choose the faces for the
// letters the program's own faces lack: the same Han character is drawn
// differently in Chinese and in Japanese.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Safe from any thread (covers are drawn for the printer off the UI thread).
void SetTextLanguage(std::string_view tag);
std::string TextLanguage();

}  // namespace platform
