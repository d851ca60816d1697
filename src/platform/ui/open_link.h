// Links (web sites, mail addresses) open in the user's browser or mail
// program. Only http, https and mailto links are ever handed on: the texts
// come from the program's owners and from a web page, and nothing else
// (files, programs, other schemes) may be started through them.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr size_t kMaxLinkLength = 2048;

// "http://" or "https://" and a host, or "mailto:" and an address (schemes
// in any case); no blanks, no control characters, at most kMaxLinkLength
// characters.
bool IsOpenableLink(std::wstring_view link);

// Hands an openable link to the desktop; false when the link is not
// openable or the desktop could not open it.
bool OpenLink(std::wstring_view link);

// What hands a checked link (UTF-8) to the desktop. Tests put their own in
// place; an empty one puts the desktop's back. Gives the one it replaces.
using LinkOpener = std::function<bool(const std::string& uri)>;
LinkOpener SetLinkOpener(LinkOpener opener);

}  // namespace platform
