// Translation files of any content: one text per registered id, and every
// text can be used as a format without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/language_table.h"
#include "config/text_file.h"
#include "platform/text/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CLanguageTable table;
    const std::wstring fileText =
        DecodeTextFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::wstring> texts = ParseLanguageFile(fileText, table.m_textIds);
    if (texts.size() != table.m_textIds.size()) {
        std::abort();
    }
    for (const std::wstring& text : texts) {
        (void)platform::Format(text, 3, L"name", 2.5);
        (void)platform::SameConversions(L"Batch Print: %d images selected", text);
    }
    return 0;
}
