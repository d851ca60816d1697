/*
 * Tests the text forms the writer uses for coordinates, lines and rects. FormatCoordinate turns
 * edge codes into their keywords and shows COORD_AUTO as empty. It prints other values with one
 * decimal in millimetres or two in inches. FormatLineText and FormatRectText build whole LINE and
 * RECT lines from those, taking SOLID or DASHED from their first flag and inches from their
 * second.
 */
#include "templates/template_text.h"

#include <gtest/gtest.h>

#include "../support/german_locale.h"
#include "templates/cover_template.h"

namespace {

TEST(FormatCoordinate, CodesUnitsAndDecimals) {
    struct Case {
        bool inches;
        double value;
        const wchar_t* expected;
    } cases[] = {
        {false, COORD_AUTO, L""},      {true, COORD_AUTO, L""},    {false, COORD_LEFT, L"LEFT"},
        {true, COORD_RIGHT, L"RIGHT"}, {false, COORD_TOP, L"TOP"}, {false, COORD_BOTTOM, L"BOTTOM"},
        {true, 25.4, L"1.00"},         {false, 12.5, L"12.5"},     {false, 10, L"10.0"},
        {false, -1, L"-1.0"},          {false, 5000.5, L"5000.5"}, {false, COORD_MIN, L"5005.0"},
        {true, 120.65, L"4.75"},       {false, 0.04, L"0.0"},
    };
    // COORD_MIN has no keyword here and prints as its number, 5005.0; 0.04 rounds to 0.0, and
    // 120.65 mm gives 4.75 inches.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatCoordinate(c.inches, c.value), c.expected) << c.value;
    }
}

TEST(FormatCoordinate, IgnoresAGermanLocale) {
    // A German locale writes a decimal comma; the formatted text must keep the point.
    ASSERT_TRUE(test_support::SetGermanNumbers());
    EXPECT_EQ(FormatCoordinate(false, 12.5), L"12.5");
    EXPECT_EQ(FormatCoordinate(true, 25.4), L"1.00");
    EXPECT_EQ(FormatLineText(true, false, 10, 20.5, 30, 40),
              L"LINE = (10.0, 20.5)(30.0, 40.0), SOLID");
    // Restores the C numeric locale for later tests.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(FormatLineText, EdgeGuidesAndLines) {
    // An edge code as the first coordinate gives the short form with only the keyword; the other
    // three values are dropped.
    EXPECT_EQ(FormatLineText(true, false, COORD_BOTTOM, 1, 2, 3), L"LINE = BOTTOM, SOLID");
    EXPECT_EQ(FormatLineText(false, true, COORD_LEFT, 1, 2, 3), L"LINE = LEFT, DASHED");
    EXPECT_EQ(FormatLineText(false, false, 10, 20, 30, 40),
              L"LINE = (10.0, 20.0)(30.0, 40.0), DASHED");
    EXPECT_EQ(FormatLineText(true, true, 25.4, 50.8, 0, 12.7),
              L"LINE = (1.00, 2.00)(0.00, 0.50), SOLID");
    // Exactly COORD_AUTO is no edge: the first coordinate shows as empty.
    EXPECT_EQ(FormatLineText(true, false, COORD_AUTO, 1, 2, 3), L"LINE = (, 1.0)(2.0, 3.0), SOLID");
    // Above COORD_AUTO but no edge code: the short form with the number.
    EXPECT_EQ(FormatLineText(true, false, 5001.5, 1, 2, 3), L"LINE = 5001.5, SOLID");
}

TEST(FormatRectText, Rectangles) {
    EXPECT_EQ(FormatRectText(true, false, 5, 6, 100, 50), L"RECT = (5.0, 6.0)(100.0, 50.0), SOLID");
    // In inches, 254 mm gives 10.00 and 12.7 mm gives 0.50.
    EXPECT_EQ(FormatRectText(false, true, 0, 25.4, 254, 12.7),
              L"RECT = (0.00, 1.00)(10.00, 0.50), DASHED");
}

}  // namespace
