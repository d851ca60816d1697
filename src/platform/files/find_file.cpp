/*
 * Looks a path up as written, and failing that reads its folder with readdir for an entry whose
 * name matches the last segment with only A-Z folded, keeping the smallest match in byte order.
 */
#include "platform/files/find_file.h"

#include <dirent.h>

#include <memory>

#include "platform/files/file_exists.h"
#include "platform/files/native_path.h"
#include "platform/text/codecs.h"

namespace {

// A-Z are single bytes in UTF-8, so folding them byte by byte is folding
// the names.
bool EqualsFoldAZBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::wstring> FindFileIgnoringCase(std::wstring_view path) {
    if (FileExists(path)) {
        return std::wstring(path);
    }
    // A path without a slash names an entry of the current folder; "/name" leaves an empty folder
    // part, taken below as the root.
    const size_t slash = path.rfind(L'/');
    const std::wstring_view folder =
        slash == std::wstring_view::npos ? L"." : path.substr(0, slash);
    const std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    const std::optional<std::string> nativeFolder =
        platform::NativePath(folder.empty() ? L"/" : folder);
    const std::optional<std::string> nativeName = platform::NativePath(name);
    if (!nativeFolder || !nativeName) {
        return std::nullopt;
    }
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(nativeFolder->c_str()), closedir);
    if (!dir) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view entryName = entry->d_name;
        // Keeping the smaller name makes the answer independent of readdir's order: "A.txt" wins
        // over "a.txt" since 'A' < 'a'.
        if (EqualsFoldAZBytes(entryName, *nativeName) && (!found || entryName < *found)) {
            found = std::string(entryName);
        }
    }
    if (!found) {
        return std::nullopt;
    }
    // The folder part is returned as the caller wrote it, slash included; only the last segment
    // takes the case found on disk.
    const std::wstring prefix =
        slash == std::wstring_view::npos ? L"" : std::wstring(path.substr(0, slash + 1));
    return prefix + platform::FromUtf8(*found);
}
