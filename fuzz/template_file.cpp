// Template definitions files from outside: any bytes must read without harm,
// and what the writer makes of them must read back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/codecs.h"
#include "templates/template_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    const std::wstring text =
        platform::DecodeLatin1(std::string_view(reinterpret_cast<const char*>(data), size));
    CTemplateList first;
    ReadTemplateText(text, first);
    const std::wstring written = TemplateFileText(first);

    CTemplateList second;
    ReadTemplateText(written, second);
    // The kept trailer comes back as it was, and no template twice.
    if (second.m_trailer != first.m_trailer ||
        second.m_templates.size() != first.m_templates.size()) {
        std::abort();
    }
    // Without a trailer, one save settles every value: the next is the same.
    if (first.m_trailer.empty()) {
        const std::wstring again = TemplateFileText(second);
        CTemplateList third;
        ReadTemplateText(again, third);
        if (TemplateFileText(third) != again) {
            std::abort();
        }
    }
    return 0;
}
