#include "templates/disc_tray.h"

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

bool IsAsciiLetterOrDigit(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
}

}  // namespace

std::wstring TrayLetter(std::wstring_view paperName) {
    // Drivers add more after the letter ("Disc Tray E (CD/DVD)"), so the
    // name's last character is no letter to rely on.
    const std::wstring folded = platform::FoldAZ(paperName);
    constexpr std::wstring_view kWord = L"tray";
    for (size_t at = folded.find(kWord); at != std::wstring::npos;
         at = folded.find(kWord, at + 1)) {
        if (at > 0 && IsAsciiLetterOrDigit(folded[at - 1]))
            continue;  // inside a longer word
        size_t i = at + kWord.size();
        if (i >= paperName.size() || paperName[i] != L' ')
            continue;
        while (i < paperName.size() && paperName[i] == L' ')
            ++i;
        if (i >= paperName.size())
            continue;
        const wchar_t letter = paperName[i];
        const bool alone = i + 1 >= paperName.size() || !IsAsciiLetterOrDigit(paperName[i + 1]);
        if (letter >= L'A' && letter <= L'Z' && alone)
            return std::wstring(1, letter);
    }
    return {};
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
