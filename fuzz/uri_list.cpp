// A dropped text/uri-list of any bytes: every path it gives is absolute and
// holds no NUL.
#include <cstdlib>
#include <string>

#include "platform/ui/drop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    for (const std::wstring& path : platform::PathsFromUriList(list)) {
        if (path.empty() || path.front() != L'/' || path.find(L'\0') != std::wstring::npos) {
            std::abort();
        }
    }
    return 0;
}
