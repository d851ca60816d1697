/*
 * Decides whether a script's path may be touched. ConfineLocalPath folds "." and ".." by text and
 * requires the result to lie strictly below the resolved updater folder. It then resolves the
 * longest existing prefix with realpath, so a link on the way cannot lead out. IsServerObjectName
 * does the matching check for names sent to the server.
 */
#include "updater/confine.h"

#include <limits.h>
#include <stdlib.h>

#include <vector>

#include "platform/text/codecs.h"

namespace {

std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 0;
    // Using <= keeps a final empty segment: "/a/b" gives "", "a", "b", and "/a/" gives "", "a",
    // "".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

std::optional<std::string> RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) {
        return std::nullopt;
    }
    return std::string(resolved);
}

bool IsInside(const std::string& path, const std::string& folder) {
    // The slash test keeps "/opt/appx" out of "/opt/app". The length test rejects the folder
    // itself and "/opt/app/".
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

}  // namespace

std::optional<std::string> ConfineLocalPath(const std::wstring& appFolder, std::wstring_view path) {
    // A NUL would cut the path short once it reaches the C calls through c_str.
    if (path.empty() || path.find(L'\0') != std::wstring_view::npos) {
        return std::nullopt;
    }
    std::optional<std::string> folder = RealPath(platform::ToUtf8(appFolder));
    if (!folder) {
        return std::nullopt;
    }
    std::string text = platform::ToUtf8(path);
    if (text[0] != '/') {
        text = *folder + "/" + text;
    }

    // Resolve "." and ".." by the text, so that no link is followed back out.
    std::vector<std::string> kept;
    for (const std::string& segment : Segments(text)) {
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            if (kept.empty()) {
                // A ".." above the root fails rather than being clamped to "/".
                return std::nullopt;
            }
            kept.pop_back();
        } else {
            kept.push_back(segment);
        }
    }
    std::string lexical;
    for (const std::string& segment : kept) {
        lexical += "/" + segment;
    }
    if (!IsInside(lexical, *folder)) {
        return std::nullopt;
    }

    // Where the path really leads: the longest part that exists, with its
    // links resolved, and the rest as written.
    std::string rest;
    // Take folder "/opt/app" and path "new/x" where "new" is missing. realpath fails on
    // "/opt/app/new/x" and on "/opt/app/new", then resolves "/opt/app", and "/opt/app" + "/new/x"
    // is checked. The lexical path is what is returned.
    for (size_t count = kept.size(); count > 0; --count) {
        std::string prefix;
        for (size_t i = 0; i < count; ++i) {
            prefix += "/" + kept[i];
        }
        if (std::optional<std::string> real = RealPath(prefix)) {
            return IsInside(*real + rest, *folder) ? std::optional(lexical) : std::nullopt;
        }
        rest = "/" + kept[count - 1] + rest;
    }
    return std::nullopt;
}

bool IsServerObjectName(std::wstring_view name) {
    if (name.empty() || name[0] == L'/') {
        return false;
    }
    for (wchar_t c : name) {
        if (c < 0x20 || c == 0x7F || c == L'\\') {
            return false;
        }
    }
    size_t start = 0;
    bool first = true;
    while (start <= name.size()) {
        size_t end = name.find(L'/', start);
        if (end == std::wstring_view::npos) {
            end = name.size();
        }
        std::wstring_view segment = name.substr(start, end - start);
        // "http:" or "host:port" as the first segment would leave the base path.
        if (segment == L".." || (first && segment.find(L':') != std::wstring_view::npos)) {
            return false;
        }
        first = false;
        start = end + 1;
    }
    return true;
}
