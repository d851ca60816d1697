#include "templates/disc_tray.h"

#include "config/options.h"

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

int FindDiscTrayGroup() {
    for (size_t group = 0; group < DiscTrayTable.size(); ++group) {
        for (const std::wstring& name : DiscTrayTable[group].TrayNames) {
            if (!name.empty() && OptCurrentTray == name.substr(name.size() - 1)) {
                return static_cast<int>(group);
            }
        }
    }
    return -1;
}
