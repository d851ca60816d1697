/*
 * Tests ReadTemplateText, the parser of the definitions text, one rule at a time. Each template
 * starts at a head line that opens with a bracket and takes the key lines that follow it. Every
 * expected value is a default CoverTemplate carrying the name and the parser's starting Y of -1,
 * changed only by what the line under test should set. Reading appends to the list it is given,
 * replaces the list's trailer and keeps its calibration. A translation id also stores the template
 * name in the global language table, and the test blanks that text again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/language_table.h"

#include "template_print.h"
#include "templates/cover_template.h"
#include "templates/template_file.h"

namespace {

TEST(ReadTemplateText, AHeadStartsATemplateWithTheStartingValues) {
    CTemplateList list = Read(L"[CD Case]\r\n");
    ASSERT_EQ(list.m_templates.size(), 1u);
    CoverTemplate expected;
    expected.Name = L"CD Case";
    // Y is the one starting value that differs from a default template.
    expected.Y = -1;
    EXPECT_EQ(list.m_templates[0], expected);
    // Without a SIZE line a template is 100 x 100 mm.
    EXPECT_EQ(list.m_templates[0].Width, 100);
    EXPECT_EQ(list.m_templates[0].Height, 100);
}

TEST(ReadTemplateText, KeyLines) {
    struct Case {
        const wchar_t* line;
        // Each case edits a default template into the expected one; an empty lambda means the line
        // must change nothing.
        std::function<void(CoverTemplate&)> expect;
    } cases[] = {
        {L"size = 120, 118", [](CoverTemplate& t) { t.Width = 120, t.Height = 118; }},
        {L"HOLESIZE = 41", [](CoverTemplate& t) { t.HoleSize = 41; }},
        {L"SIZE INCHES = 4.75, 5", [](CoverTemplate& t) { t.Width = 4.75 * 25.4, t.Height = 127; }},
        {L"HOLESIZE_INCHES = 1", [](CoverTemplate& t) { t.HoleSize = 25.4; }},
        {L"POSITION = auto", [](CoverTemplate& t) { t.X = t.Y = COORD_AUTO; }},
        {L"POSITION = 10", [](CoverTemplate& t) { t.X = t.Y = 10; }},
        {L"POSITION = 10,", [](CoverTemplate& t) { t.X = 10, t.Y = 0; }},
        {L"POSITION = -1, 20", [](CoverTemplate& t) { t.X = -1, t.Y = 20; }},
        {L"TRAY = yes", [](CoverTemplate&) {}},
        {L"TRAY = YES", [](CoverTemplate& t) { t.Tray = 1; }},
        {L"LABEL= YES", [](CoverTemplate& t) { t.Label = 1; }},
        {L"label = Yes", [](CoverTemplate&) {}},
        {L"SPINE_TRANSFORMATION = YES", [](CoverTemplate& t) { t.SpineTransformation = 1; }},
        {L"AUTODETECT = yes", [](CoverTemplate& t) { t.AutoDetect = 1; }},
        {L"AUTODETECT = NO", [](CoverTemplate&) {}},
        {L"ORIGINAL_SPINE = 12", [](CoverTemplate& t) { t.OriginalSpine = 12; }},
        {L"TARGET_SPINE = 6", [](CoverTemplate& t) { t.TargetSpine = 6; }},
        {L"LINE = bottom",
         [](CoverTemplate& t) {
             // A lone keyword fills only the first coordinate of a line; the other three stay 0.
             t.Lines = {{COORD_BOTTOM, 0, 0, 0, 0}};
         }},
        {L"LINE = (10, 0)(10, 120), SOLID",
         [](CoverTemplate& t) {
             // SOLID sets the last field to 1; without it the field stays 0.
             t.Lines = {{10, 0, 10, 120, 1}};
         }},
        {L"LINE_INCHES = (1, 0)(1, 2), solid",
         [](CoverTemplate& t) {
             // Inch values are multiplied by 25.4, so 1 gives 25.4 and 2 gives 50.8.
             t.Lines = {{25.4, 0, 25.4, 50.8, 1}};
         }},
        {L"RECT = 5, 5, 100",
         [](CoverTemplate& t) {
             // With three numbers the third repeats for the fourth coordinate, so the rect ends at
             // 100, 100.
             t.Rects = {{5, 5, 100, 100, 0}};
         }},
        {L"RECT = LEFT",
         [](CoverTemplate& t) {
             // A keyword alone fills all four coordinates of a rect.
             t.Rects = {{COORD_LEFT, COORD_LEFT, COORD_LEFT, COORD_LEFT, 0}};
         }},
        {L"PAPERSOURCE = -7", [](CoverTemplate& t) { t.PaperSource = -1; }},
        {L"PAPERSOURCE =", [](CoverTemplate& t) { t.PaperSource = 0; }},
        {L"PAPERSOURCE = 15.9", [](CoverTemplate& t) { t.PaperSource = 15; }},
        {L"PAPERSOURCE = 1e999", [](CoverTemplate& t) { t.PaperSource = 1000000; }},
        {L"  MEDIATYPE = -0.5", [](CoverTemplate& t) { t.MediaType = 0; }},
        {L"PRINTQUALITY = -4", [](CoverTemplate& t) { t.PrintQuality = -4; }},
        {L"TRANSLATION_ID_INCHES = 9000", [](CoverTemplate& t) { t.TranslationId = 9000; }},
        {L"TRANSLATION_ID = none", [](CoverTemplate& t) { t.TranslationId = -1; }},
        {L"INTERNAL_ID = 12.7", [](CoverTemplate& t) { t.InternalId = 12; }},
        {L"COLOUR = 5", [](CoverTemplate&) {}},
        {L"SIZE 120, 118", [](CoverTemplate&) {}},
        {L"// SIZE = 1, 1", [](CoverTemplate&) {}},
        {L"-- SIZE = 1, 1", [](CoverTemplate&) {}},
        {L";----------- SIZE = 1, 1", [](CoverTemplate& t) { t.Width = t.Height = 1; }},
    };
    // Integer keys cut off the fraction toward zero (15.9 -> 15, -0.5 -> 0, 12.7 -> 12) and keep
    // the 1e6 bound. PAPERSOURCE turns -7 into -1, while PRINTQUALITY keeps -4. YES counts only in
    // upper case, except for AUTODETECT. Unknown keys, a line without "=" and lines starting with
    // // or -- set nothing, but the line starting with ; is read.
    for (const Case& c : cases) {
        // Each line is read inside its own template T, so one case cannot affect another.
        CTemplateList list = Read(std::wstring(L"[T]\r\n") + c.line + L"\r\n");
        ASSERT_EQ(list.m_templates.size(), 1u) << c.line;
        CoverTemplate expected;
        expected.Name = L"T";
        expected.Y = -1;
        c.expect(expected);
        EXPECT_EQ(list.m_templates[0], expected) << c.line;
    }
}

TEST(ReadTemplateText, SectionHeadsAndLines) {
    // A head needs only its opening bracket: "[Second" and a lone "[" each start a template, and
    // "free text" sets nothing.
    CTemplateList list = Read(
        L"[First]\r\nSIZE = 1, 2\r\n[Second\r\n[\r\nSIZE = 3, 4\r\nfree text\r\n[Last]\r\nSI\rZE = "
        L"5, 6");
    ASSERT_EQ(list.m_templates.size(), 4u);
    EXPECT_EQ(list.m_templates[0].Name, L"First");
    EXPECT_EQ(list.m_templates[0].Height, 2);
    EXPECT_EQ(list.m_templates[1].Name, L"Secon");  // the last character goes, whatever it is
    EXPECT_EQ(list.m_templates[2].Name, L"");
    // The template with the empty name takes SIZE 3, 4.
    EXPECT_EQ(list.m_templates[2].Width, 3);
    // A stray CR is removed from its line; a last line without line end counts.
    EXPECT_EQ(list.m_templates[3].Name, L"Last");
    EXPECT_EQ(list.m_templates[3].Width, 5);
}

TEST(ReadTemplateText, BeforeTheFirstHeadOnlyCalibrationCounts) {
    // Before any head, SIZE is ignored and no template is made, but the calibration keys are read,
    // in inches too: 1 inch gives 25.4.
    CTemplateList list = Read(L"SIZE = 1, 1\r\nCALIBRATEX = 1.5\r\ncalibratey_inches = 1\r\n");
    EXPECT_TRUE(list.m_templates.empty());
    EXPECT_EQ(list.m_calibrateX, 1.5);
    EXPECT_EQ(list.m_calibrateY, 25.4);
}

TEST(ReadTemplateText, AppendsAndReplacesTheTrailer) {
    CTemplateList list;
    // The trailer starts at the line beginning with "// ******" and runs to the end; the
    // calibration lines inside it are still read.
    ReadTemplateText(L"[A]\r\nCALIBRATEX = 3\r\n// ****** kept\r\nCALIBRATEY = -2\r\n", list);
    EXPECT_EQ(list.m_trailer, L"// ****** kept\r\nCALIBRATEY = -2\r\n");
    EXPECT_EQ(list.m_calibrateX, 3);
    EXPECT_EQ(list.m_calibrateY, -2);

    // A second read appends B after A and clears the trailer, since B's text has none, but the
    // calibration from the first read stays.
    ReadTemplateText(L"[B]\r\n", list);
    ASSERT_EQ(list.m_templates.size(), 2u);
    EXPECT_EQ(list.m_templates[0].Name, L"A");
    EXPECT_EQ(list.m_templates[1].Name, L"B");
    EXPECT_EQ(list.m_trailer, L"");
    EXPECT_EQ(list.m_calibrateX, 3);
    EXPECT_EQ(list.m_calibrateY, -2);
}

TEST(ReadTemplateText, TheTrailerEndsAtTheNextSectionHead) {
    // The trailer here sits between two templates, and B after it must still be read as a
    // template.
    const std::wstring text =
        L"[A]\r\n// ****** calibration\r\nCALIBRATEX = 1\r\n[B]\r\nSIZE = 20, 20\r\n";
    CTemplateList list = Read(text);
    EXPECT_EQ(list.m_trailer, L"// ****** calibration\r\nCALIBRATEX = 1\r\n");
    ASSERT_EQ(list.m_templates.size(), 2u);
    EXPECT_EQ(list.m_templates[1].Width, 20);

    // Saved and read again, B is there once.
    CTemplateList again = Read(TemplateFileText(list));
    ASSERT_EQ(again.m_templates.size(), 2u);
    EXPECT_EQ(again.m_templates[1].Name, L"B");
    EXPECT_EQ(again.m_templates[1].Width, 20);
    EXPECT_EQ(again.m_trailer, list.m_trailer);
    EXPECT_EQ(again.m_calibrateX, 1);
}

TEST(ReadTemplateText, ATranslationIdTakesTheNameAsItsEnglishText) {
    CTemplateList list =
        Read(L"[Slim Case]\r\nTRANSLATION_ID = 9026\r\n[Other]\r\nTRANSLATION_ID = 1234\r\n");
    ASSERT_EQ(list.m_templates.size(), 2u);
    EXPECT_EQ(list.m_templates[0].TranslationId, 9026);
    // Reading stored the template name as the table's text for 9026.
    EXPECT_EQ(GetText(9026), L"Slim Case");
    // An id the table does not know is kept, without a text.
    EXPECT_EQ(list.m_templates[1].TranslationId, 1234);
    EXPECT_EQ(GetText(1234), L"???");
    // Blanks the text that reading stored for 9026 in the global table.
    LanguageTable.SetDefaultText(9026, L"");
}

TEST(ReadTemplateText, EmptyText) {
    CTemplateList list;
    list.m_trailer = L"old";
    // Empty text adds no template and still replaces the old trailer with an empty one.
    ReadTemplateText(L"", list);
    EXPECT_TRUE(list.m_templates.empty());
    EXPECT_EQ(list.m_trailer, L"");
}

}  // namespace
