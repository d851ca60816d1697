/*
 * Checks link texts and hands the openable ones, as UTF-8, to a replaceable opener, by default the
 * desktop's handler for the URI. The opener is a function-local static, so OpenLink and
 * SetLinkOpener share the same one.
 */
#include "platform/ui/open_link.h"

#include <gio/gio.h>

#include <cwctype>

#include "platform/text/codecs.h"
#include "platform/text/fold.h"

namespace platform {
namespace {

bool OpenWithDesktop(const std::string& uri) {
    GError* error = nullptr;
    gboolean opened = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    // A failure is logged and the error freed; the caller learns of it from the return value.
    if (error) {
        g_warning("cannot open %s: %s", uri.c_str(), error->message);
        g_error_free(error);
    }
    return opened != FALSE;
}

LinkOpener& Opener() {
    static LinkOpener opener;
    return opener;
}

bool StartsWithFolded(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && EqualsFoldAZ(text.substr(0, prefix.size()), prefix);
}

bool IsBlankOrControl(wchar_t c) {
    // C0 controls, DEL, C1 controls and any wide character that iswspace counts as space.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || std::iswspace(static_cast<wint_t>(c));
}

}  // namespace

bool IsOpenableLink(std::wstring_view link) {
    if (link.empty() || link.size() > kMaxLinkLength) {
        return false;
    }
    for (wchar_t c : link) {
        if (IsBlankOrControl(c)) {
            return false;
        }
    }
    for (std::wstring_view web : {std::wstring_view(L"http://"), std::wstring_view(L"https://")}) {
        if (StartsWithFolded(link, web)) {
            // A host must follow, not a path.
            return link.size() > web.size() && link[web.size()] != L'/';
        }
    }
    constexpr std::wstring_view mail = L"mailto:";
    return StartsWithFolded(link, mail) && link.size() > mail.size();
}

bool OpenLink(std::wstring_view link) {
    if (!IsOpenableLink(link)) {
        return false;
    }
    std::string uri = ToUtf8(link);
    const LinkOpener& opener = Opener();
    return opener ? opener(uri) : OpenWithDesktop(uri);
}

LinkOpener SetLinkOpener(LinkOpener opener) {
    // The previous opener is moved out, so the static is empty until the new one is put in; an
    // empty opener means OpenLink uses the desktop.
    LinkOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

}  // namespace platform
