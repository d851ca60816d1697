/*
 * Serves the bytes of images compiled in with GResource, found by type and name. Each path found
 * is cached together with its GBytes reference, so the spans handed out stay valid until the
 * source is destroyed, which drops every reference. A mutex guards the cache, as lookups may come
 * from any thread.
 */
#include "platform/ui/resources.h"

#include <gio/gio.h>

#include "platform/text/codecs.h"

namespace platform {
namespace {

// Names and types are plain identifiers; anything else could walk the
// resource tree.
bool IsPlainName(std::wstring_view s) {
    // Between 1 and 64 characters, each an ASCII letter, digit or underscore, so no slash or dot
    // reaches the path.
    if (s.empty() || s.size() > 64) {
        return false;
    }
    for (wchar_t c : s) {
        bool ok = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
                  (c >= L'0' && c <= L'9') || c == L'_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

GResourceImages::~GResourceImages() {
    for (auto& [path, bytes] : found_) {
        g_bytes_unref(bytes);
    }
}

std::optional<std::span<const uint8_t>> GResourceImages::FindImageResource(
    std::wstring_view name, std::wstring_view type) const {
    if (!IsPlainName(name) || !IsPlainName(type)) {
        return std::nullopt;
    }
    std::string path = "/plakato/" + ToUtf8(type) + "/" + ToUtf8(name);
    std::lock_guard lock(mutex_);
    auto it = found_.find(path);
    if (it == found_.end()) {
        GBytes* bytes =
            g_resources_lookup_data(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
        // A missing resource is not cached, so every call looks it up again.
        if (!bytes) {
            return std::nullopt;
        }
        it = found_.emplace(path, bytes).first;
    }
    gsize size = 0;
    auto* data = static_cast<const uint8_t*>(g_bytes_get_data(it->second, &size));
    return std::span<const uint8_t>(data, size);
}

void InstallResourceImages() {
    // Built on the first call and kept until the program ends, so the pointer given to
    // SetImageResourceSource stays valid; later calls install the same object again.
    static GResourceImages images;
    SetImageResourceSource(&images);
}

}  // namespace platform
