#include <gtest/gtest.h>

#include "templates/cover_template.h"
#include "templates/template_file.h"

namespace {

TEST(ParseTemplateNumber, Table) {
    struct Case {
        const wchar_t* value;
        int k;
        bool inches;
        bool found;
        double expected;
    } cases[] = {
        // Numbers are found wherever they stand.
        {L"= 120, 118", 1, false, true, 120},
        {L"= 120, 118", 2, false, true, 118},
        {L"= (10, 0)(10, 120), SOLID", 1, false, true, 10},
        {L"= (10, 0)(10, 120), SOLID", 2, false, true, 0},
        {L"= (10, 0)(10, 120), SOLID", 3, false, true, 10},
        {L"= (10, 0)(10, 120), SOLID", 4, false, true, 120},
        {L"= 10 20 30 40", 4, false, true, 40},
        // Without a separator after it, the last number repeats; after a
        // trailing comma there is none.
        {L"= 10", 2, false, true, 10},
        {L"= 5, 5, 100", 4, false, true, 100},
        {L"= 10,", 2, false, false, 0},
        // The number forms.
        {L"= +5", 1, false, true, 5},
        {L"= .5", 1, false, true, 0.5},
        {L"= 5.", 1, false, true, 5},
        {L"= -7", 1, false, true, -7},
        {L"= 12.5.3", 1, false, true, 12.5},
        {L"= 1e3", 1, false, true, 1000},
        {L"= 2E-1", 1, false, true, 0.2},
        {L"= 1.5e", 1, false, true, 1.5},
        {L"= - 5", 1, false, true, 0},
        {L"= - 5", 2, false, true, 5},
        // Refused forms: no hex, infinity or NaN, and a bounded size.
        {L"= 0x10", 1, false, true, 0},
        {L"= -INF", 1, false, true, 0},
        {L"= +-5", 1, false, true, 0},
        {L"= NAN", 1, false, false, 0},
        {L"= 1e999", 1, false, true, 1e6},
        {L"= -1e999", 1, false, true, -1e6},
        {L"= 1e5", 1, true, true, 1e6},
        {L"", 1, false, false, 0},
        {L"= none", 1, false, false, 0},
        // Keywords, in any case and never converted to inches.
        {L"= TOP", 1, true, true, COORD_TOP},
        {L"= left", 1, false, true, COORD_LEFT},
        {L"= Right", 3, false, true, COORD_RIGHT},
        {L"= BOTTOM", 1, false, true, COORD_BOTTOM},
        {L"= min", 1, false, true, COORD_MIN},
        {L"= MAX", 1, false, true, COORD_MAX},
        {L"= 10 TOP", 1, false, true, COORD_TOP},
        // Edge codes and the automatic position are plain numbers here.
        {L"= 5000", 1, false, true, COORD_AUTO},
        {L"= 5004", 1, false, true, COORD_BOTTOM},
        // Inches.
        {L"= 4.75, 5", 1, true, true, 120.65},
        {L"= 4.75, 5", 2, true, true, 127},
    };
    for (const Case& c : cases) {
        double result = -12345;
        EXPECT_EQ(ParseTemplateNumber(c.value, c.k, result, c.inches), c.found)
            << c.value << " #" << c.k;
        EXPECT_DOUBLE_EQ(result, c.expected) << c.value << " #" << c.k;
    }
}

}  // namespace
