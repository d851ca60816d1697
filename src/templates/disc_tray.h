// The families of printer disc trays: the paper names a printer reports for
// them, where a disc-tray template goes and how large the tray is.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct DiscTrayGroup {
    std::vector<std::wstring> TrayNames;  // each name gives the family's tray letter
    double Left = 0;                      // position of a disc-tray template, mm
    double Top = 0;
    double TrayWidth = 0;  // size of the tray, mm
    double TrayHeight = 0;
};

// Empty until FillDiscTrayTable runs at start-up.
extern std::array<DiscTrayGroup, 8> DiscTrayTable;

void FillDiscTrayTable();

// The tray letter in a disc-tray paper's name: the capital A-Z that stands
// alone (no letter on either side), the one nearest the word "tray" where
// there are several, as in "CD-R tray G", "Disc Tray E (CD/DVD)", "CD/DVD
// Tray (Type F)", "F-Tray CD/DVD" or "CDTray F". A letter of a media word
// ("CD-R", "DVD+R", "-RW") is none. Empty when the name holds none.
std::wstring TrayLetter(std::wstring_view paperName);

// The family whose tray names give the letter OptCurrentTray (exactly one
// letter, case counts), or -1: every caller checks before indexing
// DiscTrayTable.
int FindDiscTrayGroup();

// Moves every disc-tray template of TemplateList to the offsets of
// DiscTrayTable[group], each keeping its size and hole; false for a group
// outside the table.
bool MoveDiscTrayTemplates(int group);
