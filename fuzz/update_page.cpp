// An update or home page of any bytes: the meta values come out as pieces
// of the page without a quote, and every version text reads as a number
// without overflow.
#include <cstdlib>
#include <string>

#include "app/online/about_check.h"
#include "app/online/meta_content.h"
#include "config/options.h"
#include "platform/text/codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring page =
        platform::DecodeLatin1(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const wchar_t* name :
         {L"version", L"coverlink1", L"coverlink2", L"donatelink", L"brisko"}) {
        const std::wstring value = GetMetaContent(page, name);
        if (value.find(L'"') != std::wstring::npos ||
            (!value.empty() && page.find(value) == std::wstring::npos)) {
            std::abort();
        }
        ParseProgramVersion(value);
    }
    const std::optional<int> answer = HomePageAnswer(page, 300);
    if (answer && *answer != 4006 && *answer != 4008) {
        std::abort();
    }
    return 0;
}
