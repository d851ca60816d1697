// One line of the update script: a keyword, quoted arguments and an optional
// version number, e.g. #replace:"Plakato" "%AppFolder%/Plakato" #301
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ScriptLine {
    std::wstring keyword;  // the text before the first quote
    std::wstring first;
    std::wstring second;
    int number = 999;  // the line applies to callers below this version
};

// The line with every "%AppFolder%" of its arguments replaced by
// `appFolder`. Nothing for a line that is skipped in every mode: empty, no
// quote, a keyword that does not begin with "#", or "#whatsnew:".
std::optional<ScriptLine> ParseScriptLine(std::wstring_view line, std::wstring_view appFolder);
