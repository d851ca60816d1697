/*
 * Finds a second cover for an opened one by putting paired name patterns into its path with A-Z
 * case ignored. The resulting candidate is then looked up with FindFileIgnoringCase. ReplaceFoldAZ
 * does the substitution, and FindMatchingCover tries each pair in order.
 */
#include "app/matching_cover.h"

#include <algorithm>

#include "platform/files/find_file.h"
#include "platform/text/fold.h"

std::wstring ReplaceFoldAZ(const std::wstring& path, const std::wstring& pattern,
                           const std::wstring& replacement) {
    // An empty pattern would match at every index without advancing, so the loop below would never
    // end.
    if (pattern.empty()) {
        return path;
    }
    // Folding A-Z keeps every position, so places found in the folded text
    // are places in the path as written.
    const std::wstring folded = platform::FoldAZ(path);
    const std::wstring foldedPattern = platform::FoldAZ(pattern);
    std::wstring result;
    size_t from = 0;
    // Example: "Album-F.jpg" with "-f" and "-b" matches at 5, copies "Album", appends "-b" and
    // resumes at 7, giving "Album-b.jpg".
    for (size_t at = folded.find(foldedPattern); at != std::wstring::npos;
         at = folded.find(foldedPattern, from)) {
        result.append(path, from, at - from);
        result += replacement;
        from = at + pattern.size();
    }
    result.append(path, from, std::wstring::npos);
    return result;
}

std::optional<std::wstring> FindMatchingCover(const std::wstring& path,
                                              const std::vector<std::wstring>& mainMatches,
                                              const std::vector<std::wstring>& secondMatches) {
    // Pairs go by index; entries of the longer list past the end of the shorter one are ignored.
    const size_t count = std::min(mainMatches.size(), secondMatches.size());
    const std::wstring folded = platform::FoldAZ(path);
    for (size_t i = 0; i < count; ++i) {
        const std::wstring& pattern = mainMatches[i];
        if (pattern.empty() || folded.find(platform::FoldAZ(pattern)) == std::wstring::npos) {
            continue;
        }
        std::wstring candidate = ReplaceFoldAZ(path, pattern, secondMatches[i]);
        if (candidate == path) {
            continue;
        }
        // The patterns were written for file names that ignore case.
        if (std::optional<std::wstring> found = FindFileIgnoringCase(candidate)) {
            // Skipped when the case-ignoring lookup lands back on the opened file itself.
            if (*found != path) {
                return found;
            }
        }
    }
    return std::nullopt;
}
