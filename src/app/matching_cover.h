// The second cover that belongs to an opened main cover, found by its file
// name: "Album-f.jpg" goes with "Album-b.jpg" under the default lists.
#pragma once

#include <optional>
#include <string>
#include <vector>

// `path` with every occurrence of `pattern` (A-Z case ignored) replaced by
// `replacement`, the rest of the path kept as it is written.
std::wstring ReplaceFoldAZ(const std::wstring& path, const std::wstring& pattern,
                           const std::wstring& replacement);

// The first existing file made by replacing mainMatches[i] with
// secondMatches[i] in `path`, its name looked up in its folder with A-Z case
// ignored when it does not exist as written; empty patterns are never
// tried, so a cover is never its own second cover.
std::optional<std::wstring> FindMatchingCover(const std::wstring& path,
                                              const std::vector<std::wstring>& mainMatches,
                                              const std::vector<std::wstring>& secondMatches);
