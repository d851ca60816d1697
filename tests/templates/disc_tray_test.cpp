#include "templates/disc_tray.h"

#include <gtest/gtest.h>

#include "config/options.h"

namespace {

TEST(DiscTray, EmptyUntilFilled) {
    OptCurrentTray = L"G";
    EXPECT_EQ(FindDiscTrayGroup(), -1);
}

TEST(DiscTray, FindsTheFamilyOfTheTrayLetter) {
    FillDiscTrayTable();
    struct Case {
        const wchar_t* letter;
        int group;
    } cases[] = {
        {L"A", 0}, {L"B", 1}, {L"C", 1}, {L"D", 1},  {L"E", 2},  {L"F", 3}, {L"G", 4},
        {L"H", 5}, {L"J", 6}, {L"K", 7}, {L"I", -1}, {L"g", -1}, {L"", -1}, {L"GG", -1},
    };
    for (const Case& c : cases) {
        OptCurrentTray = c.letter;
        EXPECT_EQ(FindDiscTrayGroup(), c.group) << c.letter;
    }
    const DiscTrayGroup& g = DiscTrayTable[4];
    EXPECT_EQ(g.TrayNames, std::vector<std::wstring>{L"CD-R tray G"});
    EXPECT_EQ(g.Left, 6.5);
    EXPECT_EQ(g.Top, 91.0);
    EXPECT_EQ(g.TrayWidth, 131.0);
    EXPECT_EQ(g.TrayHeight, 254.3);
    OptCurrentTray.clear();
}

}  // namespace
