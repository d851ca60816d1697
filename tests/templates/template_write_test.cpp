/*
 * Tests that TemplateFileText writes a template list as CRLF text and that Read parses that text
 * back to equal templates. The tests cover the separator before each section, optional keys,
 * number formatting, edge guide lines, cleaning of names, the trailer and calibration offsets.
 */
#include <gtest/gtest.h>

#include "template_print.h"
#include "templates/cover_template.h"
#include "templates/template_file.h"

namespace {

// Each section in the expected text starts with this: ";", 77 dashes and CRLF.
const std::wstring kSeparator = L";" + std::wstring(77, L'-') + L"\r\n";

// Wraps one template in a list with no trailer, so each test checks a single section.
CTemplateList ListOf(const CoverTemplate& t) {
    CTemplateList list;
    list.m_templates = {t};
    return list;
}

TEST(TemplateFileText, PlainTemplate) {
    CoverTemplate t;
    t.Name = L"CD Back";
    t.Width = 120;
    t.Height = 118.5;
    t.Y = COORD_AUTO;
    // X1 equal to COORD_LEFT is written as the word LEFT. A last value of 1 prints SOLID, and the
    // rect's 0 prints DASHED.
    t.Lines = {{COORD_LEFT, 0, 0, 0, 1}};
    t.Rects = {{0, 0, 10, 10, 0}};
    const std::wstring text = TemplateFileText(ListOf(t));
    EXPECT_EQ(text, kSeparator +
                        L"[CD Back]\r\n"
                        L"SIZE       = 120, 118.5\r\n"
                        L"POSITION   = AUTO\r\n"
                        L"AUTODETECT = NO\r\n"
                        L"LINE       = LEFT, SOLID\r\n"
                        L"RECT       = 0, 0, 10, 10, DASHED\r\n"
                        L"\r\n");
    EXPECT_EQ(Read(text).m_templates, ListOf(t).m_templates);
}

TEST(TemplateFileText, EveryOptionalLine) {
    CoverTemplate t{L"Disc", -1, 20, 118, 118,  14, 9, 1, 1, 1, 1, 41, {{10, 0.5, 10, 120, 0}},
                    {},      0,  3,  -4,  9014, 55};
    const std::wstring text = TemplateFileText(ListOf(t));
    EXPECT_EQ(text, kSeparator +
                        L"[Disc]\r\n"
                        L"SIZE       = 118, 118\r\n"
                        L"POSITION   = -1, 20\r\n"
                        L"TRAY = YES\r\n"
                        L"LABEL= YES\r\n"
                        L"HOLESIZE   = 41\r\n"
                        L"SPINE_TRANSFORMATION = YES\r\n"
                        L"ORIGINAL_SPINE   = 14\r\n"
                        L"TARGET_SPINE   = 9\r\n"
                        L"AUTODETECT = YES\r\n"
                        L"PAPERSOURCE = 0\r\n"
                        L"  MEDIATYPE = 3\r\n"
                        L"PRINTQUALITY = -4\r\n"
                        L"TRANSLATION_ID = 9014\r\n"
                        L"LINE       = (10, 0.5)(10, 120), DASHED\r\n"
                        L"\r\n");
    // Everything but the internal id comes back.
    t.InternalId = -1;
    EXPECT_EQ(Read(text).m_templates, ListOf(t).m_templates);
}

// Numbers are rounded to one decimal and lose a trailing ".0": 0.04 prints as 0 and 100.25 as
// 100.3. The name keeps its "2.0" and "1.0" as written.
TEST(TemplateFileText, WholeNumbersLoseTheirDecimalButNamesStayAsTheyAre) {
    CoverTemplate t;
    t.Name = L"Slim 2.0 case (1.0)";
    t.X = 0.04;
    t.Y = 100.25;
    const std::wstring text = TemplateFileText(ListOf(t));
    EXPECT_NE(text.find(L"[Slim 2.0 case (1.0)]\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"POSITION   = 0, 100.3\r\n"), std::wstring::npos) << text;
}

TEST(TemplateFileText, EdgeGuidesGoByTheWholePartOfX1) {
    CoverTemplate t;
    // 5001.7 has the whole part 5001 and prints as LEFT, and 5004 prints as BOTTOM. 5000.5 and
    // 5005 stay as coordinates.
    t.Lines = {{5001.7, 1, 2, 3, 1}, {5004, 0, 0, 0, 0}, {5000.5, 1, 2, 3, 0}, {5005, 1, 2, 3, 0}};
    const std::wstring text = TemplateFileText(ListOf(t));
    EXPECT_NE(text.find(L"LINE       = LEFT, SOLID\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"LINE       = BOTTOM, DASHED\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"LINE       = (5000.5, 1)(2, 3), DASHED\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"LINE       = (5005, 1)(2, 3), DASHED\r\n"), std::wstring::npos);
}

TEST(TemplateFileText, NamesCannotTakeOverTheFile) {
    CoverTemplate t;
    t.Name = L"A\r\nSIZE = 1, 1\n// ****** x\x1A";
    const std::wstring text = TemplateFileText(ListOf(t));
    // CR, LF and \x1A each become a space, and "//" shrinks to "/". Read then finds one template
    // whose Width stays 100, so the SIZE inside the name was not taken as a key and no trailer was
    // started.
    EXPECT_NE(text.find(L"[A  SIZE = 1, 1 / ****** x ]\r\n"), std::wstring::npos) << text;
    CTemplateList again = Read(text);
    ASSERT_EQ(again.m_templates.size(), 1u);
    EXPECT_EQ(again.m_templates[0].Width, 100);
    EXPECT_EQ(again.m_trailer, L"");

    // A name of three slashes also leaves the trailer empty after the round trip.
    t.Name = L"/// ******";
    EXPECT_EQ(Read(TemplateFileText(ListOf(t))).m_trailer, L"");
}

TEST(TemplateFileText, EmptyListAndTrailer) {
    CTemplateList list;
    // An empty list writes only CRLF. The trailer is then appended as it is, and CALIBRATEY is not
    // written a second time because the trailer already holds it.
    EXPECT_EQ(TemplateFileText(list), L"\r\n");
    list.m_trailer = L"// ******\r\nCALIBRATEY = -2\r\n";
    list.m_calibrateY = -2;
    EXPECT_EQ(TemplateFileText(list), L"\r\n// ******\r\nCALIBRATEY = -2\r\n");
}

TEST(TemplateFileText, CalibrationOutsideTheTrailerIsWritten) {
    // Calibration keys found outside the trailer, before or after a section, are written at the
    // top, before the first separator. Writing the reread list gives the same text.
    CTemplateList list = Read(L"CALIBRATEX = 1.5\r\n[A]\r\nCALIBRATEY = -2\r\n");
    const std::wstring text = TemplateFileText(list);
    EXPECT_TRUE(text.starts_with(L"CALIBRATEX = 1.5\r\nCALIBRATEY = -2\r\n" + kSeparator)) << text;
    CTemplateList again = Read(text);
    EXPECT_EQ(again.m_calibrateX, 1.5);
    EXPECT_EQ(again.m_calibrateY, -2);
    EXPECT_EQ(TemplateFileText(again), text);

    // An offset the trailer carries is left to the trailer.
    list = Read(L"[A]\r\nCALIBRATEX = 4\r\n// ******\r\ncalibratey = 3\r\n");
    EXPECT_TRUE(TemplateFileText(list).starts_with(L"CALIBRATEX = 4\r\n" + kSeparator));
}

}  // namespace
