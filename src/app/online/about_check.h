// What the About dialog's "Check for Updates" makes of the product's home
// page.
#pragma once

#include <optional>
#include <string>

// The home page is read up to this many characters.
inline constexpr int kHomePageLimit = 1000;

// The version the page's version tag names, times 100: the 4 characters that
// begin 30 after the start of `<meta name="version"` (as many as there are),
// read as a version text. Nothing when the page has no such tag.
std::optional<int> HomePageVersion(const std::wstring& page);

// The title of the answer: text 4006 when the page names a version above
// `programVersion`, else 4008; nothing without a version tag.
std::optional<int> HomePageAnswer(const std::wstring& page, int programVersion);
