/*
 * Tests platform::Format, a printf-style formatter over wstring with its own rules. Arguments are
 * converted to fit their conversion whatever their type. Missing arguments print nothing and extra
 * ones are dropped. Conversions it does not support stay in the text as they stand and take no
 * argument. SameConversions decides whether a translated format string asks for the same
 * conversions in the same order as the English one, so that Format treats both alike.
 */
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Format;

TEST(Format, Conversions) {
    struct Case {
        std::wstring got;
        std::wstring expected;
    };
    const std::wstring name = L"Cover \u00C4.jpg";
    const Case cases[] = {
        {Format(L"Plakato - %s", name), L"Plakato - Cover \u00C4.jpg"},
        {Format(L"Plakato - %ls / %S", L"a", L"b"), L"Plakato - a / b"},
        {Format(L"%d", 42), L"42"},
        {Format(L"%d", -7), L"-7"},
        {Format(L"%04d=", 502), L"0502="},
        {Format(L"%04d=", 1502), L"1502="},
        {Format(L"%0.1f", 120.45), L"120.5"},
        {Format(L"%0.1f", 2.0), L"2.0"},
        {Format(L"%.2f mm", 0.5), L"0.50 mm"},
        {Format(L"%f", 1.5), L"1.500000"},
        {Format(L"%5d|%-5d|%+d", 3, 4, 5), L"    3|4    |+5"},
        {Format(L"%u %x %X", 7u, 255, 255), L"7 ff FF"},
        {Format(L"%c%c", L'A', 0x4E2D), L"A\u4E2D"},
        {Format(L"%e", 1234.5), L"1.234500e+03"},
        {Format(L"%g", 0.0001), L"0.0001"},
        {Format(L"%5s|%-5s|%.2s", L"ab", L"cd", L"efgh"), L"   ab|cd   |ef"},
        {Format(L"100%% sure"), L"100% sure"},
        {Format(L"no conversions"), L"no conversions"},
        {Format(L"%I64d %lld %ld", 1LL, 2LL, 3L), L"%I64d 1 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(Format, MismatchedAndMissingArguments) {
    struct Case {
        std::wstring got;
        std::wstring expected;
    };
    const Case cases[] = {
        // Arguments that do not fit their conversion are converted.
        {Format(L"%0.1f", 3), L"3.0"},
        {Format(L"%d", 2.9), L"2"},
        {Format(L"%d", 1e300), L"9223372036854775807"},
        {Format(L"%s", 12), L"12"},
        {Format(L"%s", 1.5), L"1.5"},
        {Format(L"%d images", L"many"), L"many images"},
        // Missing arguments write nothing; extra ones are ignored.
        {Format(L"Batch Print: %d images selected"), L"Batch Print:  images selected"},
        {Format(L"%s and %s", L"one"), L"one and "},
        {Format(L"%d", 1, 2, 3), L"1"},
        // What the formatter does not support stays as it stands and takes
        // no argument.
        {Format(L"%n%p%*d|%d", 5), L"%n%p%*d|5"},
        {Format(L"%y %d", 4), L"%y 4"},
        {Format(L"trailing %", 1), L"trailing %"},
        {Format(L"%-", 1), L"%-"},
        // Huge widths are capped.
        {std::to_wstring(Format(L"%999999999d", 1).size()), L"999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(Format, SameConversions) {
    struct Case {
        const wchar_t* english;
        const wchar_t* translation;
        bool same;
    };
    const Case cases[] = {
        {L"Batch Print: %d images selected", L"Stapeldruck: %d Bilder ausgew\u00E4hlt", true},
        {L"Batch Print: %d images selected", L"%5d Bilder", true},  // widths may differ
        {L"Batch Print: %d images selected", L"Stapeldruck", false},
        {L"Batch Print: %d images selected", L"%s Bilder", false},
        {L"Batch Print: %d images selected", L"%d %n", false},
        {L"Batch Print: %d images selected", L"%d %d", false},
        {L"Batch Print: %d images selected", L"100%% %d", true},
        {L"Plakato - %s", L"Plakato - %ls", true},
        {L"%s: %0.1f", L"%0.1f: %s", false},
        {L"No conversions", L"Keine", true},
        {L"No conversions", L"%s", false},
        {L"No conversions", L"Ende %", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::SameConversions(c.english, c.translation), c.same)
            << static_cast<const void*>(c.translation);
    }
}

}  // namespace
