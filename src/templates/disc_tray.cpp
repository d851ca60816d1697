#include "templates/disc_tray.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "config/options.h"
#include "platform/text/fold.h"
#include "templates/cover_template.h"

std::array<DiscTrayGroup, 8> DiscTrayTable;

void FillDiscTrayTable() {
    DiscTrayTable = {{
        {{L"CD-R tray A"}, 6.6, 91.9, 143.0, 262.7},
        {{L"CD-R tray B", L"CD-R tray C", L"CD-R tray D"}, 6.5, 87.0, 131.0, 238.8},
        {{L"CD-R tray E"}, 25.6, 113.9, 172.0, 275.0},
        {{L"CD-R tray F"}, 6.4, 90.5, 131.0, 275.0},
        {{L"CD-R tray G"}, 6.5, 91.0, 131.0, 254.3},
        {{L"Disc tray H"}, 20.0, 52.4, 151.2, 379.0},
        {{L"Disc tray J"}, 6.1, 60.9, 130.0, 224.8},
        {{L"Disc tray K"}, 0, 0, 151.2, 320.0},
    }};
}

namespace {

// A name's letters: A-Z, a-z and everything beyond ASCII, so that a capital
// beside an accented letter counts as part of a word.
bool IsLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c > 0x7F;
}

// The run of letters that ends just before `end` of `text`.
std::wstring_view LettersBefore(std::wstring_view text, size_t end) {
    size_t begin = end;
    while (begin > 0 && IsLetter(text[begin - 1])) {
        --begin;
    }
    return text.substr(begin, end - begin);
}

// The run of letters that begins at `begin` of `text`.
std::wstring_view LettersFrom(std::wstring_view text, size_t begin) {
    size_t end = begin;
    while (end < text.size() && IsLetter(text[end])) {
        ++end;
    }
    return text.substr(begin, end - begin);
}

bool OneOf(std::wstring_view word, std::initializer_list<std::wstring_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// `folded` (A-Z lowered) with the letters of its media words blanked: the
// R of "CD-R", "DVD-R", "DVD+R" or "BD-R" stands alone, and so does that of
// "-R" after a slash, but it names the discs, not the tray.
void BlankMediaWords(std::wstring& folded) {
    for (size_t sign = 0; sign < folded.size(); ++sign) {
        const wchar_t c = folded[sign];
        if (c != L'-' && c != L'+' && c != L'\u00B1') {
            continue;
        }
        const std::wstring_view before = LettersBefore(folded, sign);
        const std::wstring_view after = LettersFrom(folded, sign + 1);
        if (!OneOf(before, {L"", L"cd", L"dvd", L"bd", L"hd"}) ||
            !OneOf(after, {L"r", L"rw", L"re", L"ram", L"rom"})) {
            continue;
        }
        std::fill_n(folded.begin() + static_cast<std::ptrdiff_t>(sign - before.size()),
                    before.size() + 1 + after.size(), L' ');
    }
}

// True when the "tray" at `at` of `folded` stands alone or is written
// together with disc words ("CDTray", "DiscTray", "CDDVDTray"); "Ashtray" is
// no tray. It looks back no further than its disc words, so that a name of
// many trays is still read in one pass.
bool IsTrayWord(std::wstring_view folded, size_t at) {
    std::wstring_view before = folded.substr(0, at);
    while (!before.empty() && IsLetter(before.back())) {
        bool found = false;
        for (std::wstring_view disc : {L"cd", L"dvd", L"disc"}) {
            if (before.ends_with(disc)) {
                before.remove_suffix(disc.size());
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::wstring TrayLetter(std::wstring_view paperName) {
    std::wstring folded = platform::FoldAZ(paperName);
    BlankMediaWords(folded);

    // Where the word "tray" begins and ends, alone or after a disc word.
    constexpr std::wstring_view kWord = L"tray";
    std::vector<std::pair<size_t, size_t>> trays;
    for (size_t at = folded.find(kWord); at != std::wstring::npos;
         at = folded.find(kWord, at + 1)) {
        if (IsTrayWord(folded, at)) {
            trays.emplace_back(at, at + kWord.size());
        }
    }

    // Drivers put the letter after the word ("Disc tray J"), before it
    // ("F-Tray CD/DVD") or further on ("CD/DVD Tray (Type F)"): the capital
    // standing alone nearest the word wins, one after it on a tie.
    std::wstring letter;
    size_t best = std::wstring::npos;
    for (size_t i = 0; i < paperName.size(); ++i) {
        const wchar_t c = paperName[i];
        if (c < L'A' || c > L'Z' || folded[i] == L' ') {
            continue;
        }
        if ((i > 0 && IsLetter(paperName[i - 1])) ||
            (i + 1 < paperName.size() && IsLetter(paperName[i + 1]))) {
            continue;
        }
        for (const auto& [begin, end] : trays) {
            // Twice the gap, one more before the word, so that a tie goes
            // to the letter after it.
            const size_t distance = i >= end ? 2 * (i - end) : 2 * (begin - i - 1) + 1;
            if (distance < best) {
                best = distance;
                letter.assign(1, c);
            }
        }
    }
    return letter;
}

int FindDiscTrayGroup() {
    if (OptCurrentTray.empty())
        return -1;
    for (size_t group = 0; group < DiscTrayTable.size(); ++group) {
        for (const std::wstring& name : DiscTrayTable[group].TrayNames) {
            if (OptCurrentTray == TrayLetter(name)) {
                return static_cast<int>(group);
            }
        }
    }
    return -1;
}

bool MoveDiscTrayTemplates(int group) {
    if (group < 0 || static_cast<size_t>(group) >= DiscTrayTable.size())
        return false;
    const DiscTrayGroup& g = DiscTrayTable[group];
    for (CoverTemplate& t : TemplateList.m_templates) {
        if (t.Tray != 0) {
            t.X = g.Left;
            t.Y = g.Top;
        }
    }
    return true;
}
