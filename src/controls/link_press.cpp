#include "controls/link_press.h"

#include "platform/ui/open_link.h"

void OpenLinkOnPress(const platform::MouseEvent& e, bool isLink, std::wstring& url,
                     const std::wstring& text) {
    if (!isLink || e.button != platform::MouseButton::Left) {
        return;
    }
    if (url.empty()) {
        url = text;
    }
    // Only web and mail addresses open; nothing is reported either way.
    platform::OpenLink(url);
}
