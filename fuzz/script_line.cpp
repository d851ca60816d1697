// A script line of any bytes, and its confinement checks.
#include <string>

#include "platform/text/codecs.h"
#include "updater/confine.h"
#include "updater/script_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Latin-1 turns each byte into one character, so every byte string becomes a line.
    std::wstring line =
        platform::DecodeLatin1(std::string_view(reinterpret_cast<const char*>(data), size));
    // The checks run only on lines the parser accepts: the first part goes to the server name
    // check, the second to confinement under the app folder.
    if (std::optional<ScriptLine> parsed = ParseScriptLine(line, L"/nonexistent/app")) {
        IsServerObjectName(parsed->first);
        ConfineLocalPath(L"/nonexistent/app", parsed->second);
    }
    return 0;
}
