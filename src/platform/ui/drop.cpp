/*
 * Turns dropped text/uri-list data into local file paths and hands them to the nearest window that
 * accepts drops. The list is split into lines, and blank and comment lines are skipped. Each file
 * URI is checked for a local host and percent-decoded into UTF-8; anything else is dropped without
 * a word. DispatchDrop finds the target by hit-testing and walking up the parents, and calls
 * OnDropFiles only when at least one path remains.
 */
#include "platform/ui/drop.h"

#include <glib.h>

#include "platform/text/codecs.h"
#include "platform/text/fold.h"
#include "platform/ui/input_routing.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

// -1 marks a character that is not hex, which makes the URI fail.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// File managers name this machine by an empty host, "localhost" or its
// own name; anything else is a file elsewhere that we cannot open.
bool IsLocalHost(std::string_view host) {
    if (host.empty()) {
        return true;
    }
    const std::wstring name = FromUtf8(host);
    return EqualsFoldAZ(name, L"localhost") || EqualsFoldAZ(name, FromUtf8(g_get_host_name()));
}

}  // namespace

std::optional<std::wstring> PathFromFileUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.size() < kScheme.size() ||
        !EqualsFoldAZ(FromUtf8(uri.substr(0, kScheme.size())), L"file://")) {
        return std::nullopt;
    }
    std::string_view rest = uri.substr(kScheme.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !IsLocalHost(rest.substr(0, slash))) {
        return std::nullopt;
    }
    std::string_view encoded = rest.substr(slash);
    std::string path;
    path.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(encoded[i]);
        // Unescaped blanks and controls are not URI characters; "?" and
        // "#" would start a query or fragment, which file names never have.
        if (c <= 0x20 || c == 0x7F || c == '?' || c == '#') {
            return std::nullopt;
        }
        if (c != '%') {
            path.push_back(static_cast<char>(c));
            continue;
        }
        // A % needs two more characters after it; a URI ending in %4 fails.
        if (encoded.size() - i < 3) {
            return std::nullopt;
        }
        const int high = HexValue(encoded[i + 1]);
        const int low = HexValue(encoded[i + 2]);
        // %00 is refused, since it would put a NUL byte in the path.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // The decoded bytes must form valid UTF-8; a lone %FF fails.
    if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) {
        return std::nullopt;
    }
    return FromUtf8(path);
}

std::vector<std::wstring> PathsFromUriList(std::string_view uriList) {
    std::vector<std::wstring> paths;
    while (!uriList.empty()) {
        const size_t end = uriList.find('\n');
        std::string_view line = uriList.substr(0, end);
        // A last line without a final newline is still read.
        uriList = end == std::string_view::npos ? std::string_view{} : uriList.substr(end + 1);
        // Lines ending in CRLF lose the CR.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // In a URI list, a line starting with # is a comment.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // A bad URI skips only its own line, not the whole list.
        if (std::optional<std::wstring> path = PathFromFileUri(line)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

DropTarget* DropTargetAt(Window& top, Point pos) {
    // The search starts at the hit window and climbs through the parents, so the innermost window
    // that accepts drops wins.
    for (Window* w = HitTest(top, pos); w; w = w->Parent()) {
        auto* target = dynamic_cast<DropTarget*>(w);
        if (target && target->AcceptsDrops()) {
            return target;
        }
    }
    return nullptr;
}

bool DispatchDrop(Window& top, Point pos, std::string_view uriList) {
    DropTarget* target = DropTargetAt(top, pos);
    if (!target) {
        return false;
    }
    const std::vector<std::wstring> paths = PathsFromUriList(uriList);
    // A drop with no usable path is reported as unhandled, and the target never hears of it.
    if (paths.empty()) {
        return false;
    }
    target->OnDropFiles(paths);
    return true;
}

}  // namespace platform
