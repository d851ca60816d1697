/*
 * Parses one update script line: the text before the first quote is the keyword, the first and
 * second quoted texts become the two fields, and a number may follow a later #. A line that is
 * empty, has no quote, lacks a leading # or starts with #whatsnew: gives nothing. %AppFolder% in
 * both fields becomes the application folder.
 */
#include "updater/script_line.h"

#include "platform/text/numbers.h"

namespace {

constexpr long kNone = -1;

// The first quote at or after `from`; a start of kNone searches from the
// line's beginning, as a quote that was not found counts as position -1.
long FindQuote(std::wstring_view line, long from) {
    // A start of kNone searches from the line's beginning, and any start at or past the end finds
    // nothing.
    size_t start = from == kNone ? 0 : static_cast<size_t>(from);
    if (start >= line.size()) {
        return kNone;
    }
    size_t found = line.find(L'"', start);
    return found == std::wstring_view::npos ? kNone : static_cast<long>(found);
}

std::wstring Between(std::wstring_view line, long from, long to) {
    return std::wstring(line.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

void ReplaceAppFolder(std::wstring& text, std::wstring_view appFolder) {
    static constexpr std::wstring_view kPlaceholder = L"%AppFolder%";
    size_t pos = 0;
    while ((pos = text.find(kPlaceholder, pos)) != std::wstring::npos) {
        text.replace(pos, kPlaceholder.size(), appFolder);
        // Skipping past the inserted folder keeps a folder name that itself contains the
        // placeholder from being replaced again without end.
        pos += appFolder.size();
    }
}

}  // namespace

std::optional<ScriptLine> ParseScriptLine(std::wstring_view line, std::wstring_view appFolder) {
    long q1 = FindQuote(line, 0);
    if (line.empty() || q1 == kNone) {
        return std::nullopt;
    }
    ScriptLine parsed;
    parsed.keyword = line.substr(0, static_cast<size_t>(q1));
    // #whatsnew: lines are rejected just like lines without a leading #.
    if (parsed.keyword.empty() || parsed.keyword[0] != L'#' ||
        parsed.keyword.starts_with(L"#whatsnew:")) {
        return std::nullopt;
    }

    long q2 = FindQuote(line, q1 + 1);
    // Example: #copy"a.txt""b.txt"#3 has quotes at 5, 11, 12 and 18, giving first "a.txt", second
    // "b.txt" and number 3.
    long q3 = FindQuote(line, q2 == kNone ? kNone : q2 + 1);
    long q4 = FindQuote(line, q3 == kNone ? kNone : q3 + 1);
    if (q2 != kNone) {
        parsed.first = Between(line, q1 + 1, q2);
    }
    if (q4 != kNone) {
        parsed.second = Between(line, q3 == kNone ? 0 : q3 + 1, q4);
        // The # is searched from the fourth quote on, so a # inside the quoted texts is not taken.
        size_t hash = line.find(L'#', static_cast<size_t>(q4));
        if (hash != std::wstring_view::npos) {
            parsed.number = platform::ParseLeadingInt(line.substr(hash + 1));
        }
    }
    ReplaceAppFolder(parsed.first, appFolder);
    ReplaceAppFolder(parsed.second, appFolder);
    return parsed;
}
