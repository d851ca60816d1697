/*
 * Finds a named meta tag by plain substring search and returns its content value in the shared
 * MetaContentResult. The result is cleared first, so every early return gives an empty text.
 */
#include "app/online/meta_content.h"

#include "config/options.h"

const std::wstring& GetMetaContent(const std::wstring& page, const std::wstring& name) {
    MetaContentResult.clear();
    const std::wstring tag = L"<meta name=\"" + name + L"\"";
    const size_t start = page.find(tag);
    if (start == std::wstring::npos) {
        return MetaContentResult;
    }
    // The content must be this tag's own, not a later tag's.
    const size_t afterName = start + tag.size();
    const size_t tagEnd = page.find(L'>', afterName);
    const std::wstring content = L"content=\"";
    const size_t at = page.find(content, afterName);
    // For <meta name="a"><meta name="b" content="x">, a search for "a" finds its content only
    // after the first ">" and gives an empty text rather than "x".
    if (at == std::wstring::npos || (tagEnd != std::wstring::npos && at > tagEnd)) {
        return MetaContentResult;
    }
    const size_t valueStart = at + content.size();
    const size_t valueEnd = page.find(L'"', valueStart);
    if (valueEnd == std::wstring::npos) {
        return MetaContentResult;
    }
    MetaContentResult = page.substr(valueStart, valueEnd - valueStart);
    return MetaContentResult;
}
