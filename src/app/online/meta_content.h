// The values of a web page's meta tags, as the update server writes them:
// <meta name="version" content="3.01">.
#pragma once

#include <string>

// The content of the first meta tag named `name` (compared with case), or an
// empty text: when there is no such tag, when that tag has no content
// attribute before its ">", or when the value has no closing quote. A tag
// named "versionX" is not the tag "version". The result is
// MetaContentResult, valid until the next call; only the update check's
// thread calls this.
const std::wstring& GetMetaContent(const std::wstring& page, const std::wstring& name);
