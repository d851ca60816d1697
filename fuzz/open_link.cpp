// A link text of any bytes (an About dialog's links come from a web page):
// only web and mail links reach the desktop, and those hold no blank or
// control character.
#include <cstdlib>
#include <cwctype>
#include <string>

#include "platform/text/codecs.h"
#include "platform/text/fold.h"
#include "platform/ui/open_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool opened = false;
    static bool installed = false;
    if (!installed) {
        platform::SetLinkOpener([](const std::string&) {
            opened = true;
            return true;
        });
        installed = true;
    }
    const std::wstring link =
        platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    opened = false;
    const bool openable = platform::IsOpenableLink(link);
    if (platform::OpenLink(link) != openable || opened != openable) {
        std::abort();
    }
    if (openable) {
        const std::wstring folded = platform::FoldAZ(link.substr(0, 8));
        if (folded.rfind(L"http://", 0) != 0 && folded.rfind(L"https://", 0) != 0 &&
            folded.rfind(L"mailto:", 0) != 0) {
            std::abort();
        }
        for (wchar_t c : link) {
            if (c < 0x20 || c == 0x7F || std::iswspace(static_cast<wint_t>(c))) {
                std::abort();
            }
        }
    }
    return 0;
}
