// The families of printer disc trays: the paper names a printer reports for
// them, where a disc-tray template goes and how large the tray is.
#pragma once

#include <array>
#include <string>
#include <vector>

struct DiscTrayGroup {
    std::vector<std::wstring> TrayNames;  // the last letter of a name is the tray letter
    double Left = 0;                      // position of a disc-tray template, mm
    double Top = 0;
    double TrayWidth = 0;  // size of the tray, mm
    double TrayHeight = 0;
};

// Empty until FillDiscTrayTable runs at start-up.
extern std::array<DiscTrayGroup, 8> DiscTrayTable;

void FillDiscTrayTable();

// The family whose tray names end in OptCurrentTray (exactly one letter, case
// counts), or -1: every caller checks before indexing DiscTrayTable.
int FindDiscTrayGroup();
