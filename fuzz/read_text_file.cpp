// Text files in either encoding: whatever the bytes, every line of the result
// ends in exactly one CR LF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text =
        DecodeTextFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, L"\r\n") != 0)) {
        std::abort();
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\0' || (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))) {
            std::abort();
        }
    }
    return 0;
}
