#include "templates/disc_tray.h"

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

}  // namespace

std::wstring TrayLetter(std::wstring_view paperName) {
    // The R of "CD-R" stands alone too, but names the discs, not the tray.
    std::wstring folded = platform::FoldAZ(paperName);
    constexpr std::wstring_view kDiscs = L"cd-r";
    for (size_t at = folded.find(kDiscs); at != std::wstring::npos; at = folded.find(kDiscs, at))
        for (size_t end = at + kDiscs.size(); at < end; ++at)
            folded[at] = L' ';

    // Where the word "tray" begins and ends ("Ashtray" is no tray).
    constexpr std::wstring_view kWord = L"tray";
    std::vector<std::pair<size_t, size_t>> trays;
    for (size_t at = folded.find(kWord); at != std::wstring::npos; at = folded.find(kWord, at + 1))
        if (at == 0 || !IsLetter(folded[at - 1]))
            trays.emplace_back(at, at + kWord.size());

    // Drivers put the letter after the word ("Disc tray J"), before it
    // ("F-Tray CD/DVD") or further on ("CD/DVD Tray (Type F)"): the capital
    // standing alone nearest the word wins, one after it on a tie.
    std::wstring letter;
    size_t best = std::wstring::npos;
    for (size_t i = 0; i < paperName.size(); ++i) {
        const wchar_t c = paperName[i];
        if (c < L'A' || c > L'Z' || folded[i] == L' ')
            continue;
        if ((i > 0 && IsLetter(paperName[i - 1])) ||
            (i + 1 < paperName.size() && IsLetter(paperName[i + 1])))
            continue;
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
