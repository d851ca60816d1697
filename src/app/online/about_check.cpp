#include "app/online/about_check.h"

#include "config/options.h"

std::optional<int> HomePageVersion(const std::wstring& page) {
    const size_t tag = page.find(L"<meta name=\"version\"");
    if (tag == std::wstring::npos) {
        return std::nullopt;
    }
    // Written as name, one blank and content, the value begins 30 on; the
    // tag may end the text, so take what there is.
    const size_t at = tag + 30;
    const std::wstring value = at < page.size() ? page.substr(at, 4) : std::wstring();
    return ParseProgramVersion(value);
}

std::optional<int> HomePageAnswer(const std::wstring& page, int programVersion) {
    const std::optional<int> version = HomePageVersion(page);
    if (!version) {
        return std::nullopt;
    }
    return *version > programVersion ? 4006 : 4008;
}
