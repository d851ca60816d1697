// The settings store over any file content: reads and writes never fail, the
// text keeps CR LF line ends, and writing an entry twice changes nothing the
// second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/settings.h"
#include "config/text_file.h"
#include "platform/text/codecs.h"

namespace {

void CheckLineEnds(const std::wstring& text) {
    if (!text.empty() && !text.ends_with(L"\r\n")) {
        std::abort();
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool badCr = text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n');
        const bool badLf = text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r');
        if (badCr || badLf) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SetLoadedSettingsText(DecodeTextFile(bytes));
    CheckLineEnds(SettingsText);

    // The last line of the input is also used as a value.
    const std::wstring value = platform::DecodeLatin1(bytes.substr(bytes.rfind('\n') + 1));
    (void)GetSettingInt(L"Options", L"Language", 0);
    (void)GetSettingString(L"Paths", L"LastUsed", value);
    SetSettingInt(L"Options", L"Language", static_cast<int>(size));
    SetSettingString(L"Paths", L"LastUsed", value);
    CheckLineEnds(SettingsText);

    const std::wstring once = SettingsText;
    SetSettingString(L"Paths", L"LastUsed", value);
    if (SettingsText != once) {
        std::abort();
    }
    return 0;
}
