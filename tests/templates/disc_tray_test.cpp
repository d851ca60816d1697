/*
 * Tests the disc tray family table. It covers finding the family of the current tray letter,
 * taking the tray letter out of a printer's tray name, and moving every tray template to a
 * family's offsets. FindDiscTrayGroup reads two globals: OptCurrentTray, and the DiscTrayTable
 * that FillDiscTrayTable fills. EmptyUntilFilled therefore relies on running before any test fills
 * the table. The move test sets TemplateList itself and resets it at the end.
 */
#include "templates/disc_tray.h"

#include <gtest/gtest.h>

#include "config/options.h"
#include "templates/cover_template.h"

namespace {

TEST(DiscTray, EmptyUntilFilled) {
    OptCurrentTray = L"G";
    // While the table is still empty, even a valid letter finds no family.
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
    // Family 4 holds tray G with its offsets and its tray size in millimetres.
    const DiscTrayGroup& g = DiscTrayTable[4];
    EXPECT_EQ(g.TrayNames, std::vector<std::wstring>{L"CD-R tray G"});
    EXPECT_EQ(g.Left, 6.5);
    EXPECT_EQ(g.Top, 91.0);
    EXPECT_EQ(g.TrayWidth, 131.0);
    EXPECT_EQ(g.TrayHeight, 254.3);
    // Clears the global option so later tests do not start with a tray letter set.
    OptCurrentTray.clear();
}

TEST(DiscTray, TheLetterStandsAloneNearestTheWordTray) {
    struct Case {
        const wchar_t* name;
        const wchar_t* letter;
    } cases[] = {
        // The table's own names.
        {L"CD-R tray A", L"A"},
        {L"CD-R tray G", L"G"},
        {L"Disc tray J", L"J"},
        {L"Disc tray K", L"K"},
        {L"cd-r tray G", L"G"},
        // Drivers' namings: the letter before, after or further on.
        {L"Disc Tray E (CD/DVD)", L"E"},
        {L"CD/DVD Tray (Type F)", L"F"},
        {L"Disc Tray (Type F)", L"F"},
        {L"F-Tray CD/DVD", L"F"},
        {L"Tray J - CD/DVD", L"J"},
        {L"CD-R Tray (Type F)", L"F"},
        {L"DISC TRAY  K", L"K"},
        {L"Tray A, printable discs", L"A"},
        {L"Tray (outer) tray C", L"C"},
        {L"Disc tray E2", L"E"},
        // Written together with the disc word.
        {L"CDTray F", L"F"},
        {L"DiscTray F", L"F"},
        {L"CDDVDTray G", L"G"},
        {L"DVDTray (Type A)", L"A"},
        // A media word's letter is none, wherever it stands.
        {L"CD-R/DVD-R Tray (Type F)", L"F"},
        {L"DVD+R Tray G", L"G"},
        {L"DVD\u00B1R Tray G", L"G"},
        {L"BD-R tray J", L"J"},
        {L"Tray E, DVD-R", L"E"},
        {L"CD-R/-RW Tray K", L"K"},
        {L"CD-R, -R tray B", L"B"},
        {L"Tray-F", L"F"},
        {L"CD-Tray H", L"H"},
        // Several: the nearest, the one after the word on a tie.
        {L"Type A disc tray B", L"B"},
        {L"A tray B", L"B"},
        {L"B Tray, type A", L"B"},
        // No letter standing alone.
        {L"Disc tray (CD/DVD)", L""},
        {L"CD/DVD Tray", L""},
        {L"Disc tray", L""},
        {L"Disc tray ", L""},
        {L"Disc tray e", L""},
        {L"Disc tray Extra", L""},
        {L"Disc trayE", L""},
        {L"Disc tray \u00C9X", L""},
        {L"Ashtray B", L""},
        {L"DVD-R Tray", L""},
        {L"CD/DVD+R tray", L""},
        {L"Tray for -R discs", L""},
        {L"", L""},
    };
    // The cases show the rules. The letter must be a lone uppercase letter; a digit may follow it,
    // as in "E2", but other letters may not. The word tray must stand as its own word or be joined
    // to a disc word such as CD, DVD or Disc, so "Ashtray B" finds nothing. The R of a media word
    // such as CD-R, DVD+R or a bare -R never counts. With several letters the nearest one wins,
    // and on a tie the one after the word wins.
    for (const Case& c : cases)
        EXPECT_EQ(TrayLetter(c.name), c.letter) << '"' << testing::PrintToString(c.name) << '"';
}

TEST(DiscTray, MovesEveryTrayTemplateKeepingItsSizeAndHole) {
    FillDiscTrayTable();
    CoverTemplate tray;
    // Only templates with Tray set are moved.
    tray.Tray = 1;
    tray.X = 1;
    tray.Y = 2;
    tray.Width = 118;
    tray.Height = 117;
    tray.HoleSize = 41;
    CoverTemplate plain;
    plain.X = 3;
    plain.Y = 4;
    plain.Width = 120;
    plain.Height = 120;
    TemplateList.m_templates = {tray, plain, tray};

    // Family indexes below 0 or beyond the last family, 7, are refused, and the templates stay
    // where they were.
    EXPECT_FALSE(MoveDiscTrayTemplates(-1));
    EXPECT_FALSE(MoveDiscTrayTemplates(8));
    EXPECT_EQ(TemplateList.m_templates[0].X, 1);

    // Both tray templates take family 2's offsets, 25.6 and 113.9, while the plain template
    // between them keeps 3, 4.
    ASSERT_TRUE(MoveDiscTrayTemplates(2));  // the E family
    for (int i : {0, 2}) {
        const CoverTemplate& t = TemplateList.m_templates[i];
        EXPECT_EQ(t.X, 25.6);
        EXPECT_EQ(t.Y, 113.9);
        EXPECT_EQ(t.Width, 118);
        EXPECT_EQ(t.Height, 117);
        EXPECT_EQ(t.HoleSize, 41);
    }
    EXPECT_EQ(TemplateList.m_templates[1].X, 3);
    EXPECT_EQ(TemplateList.m_templates[1].Y, 4);
    // Resets the global list so later tests do not see these templates.
    TemplateList = CTemplateList{};
}

}  // namespace
