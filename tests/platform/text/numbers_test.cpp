/*
 * Pins down the number helpers in text form: formatting of integers and fixed decimals, strict
 * whole-text parsing that returns an empty optional on any stray character or overflow, lenient
 * parsing of a leading number that reports how many characters it took, and clamping of doubles to
 * int. Each test walks a table of cases and adds the input to the failure message, so a failing
 * row can be told apart.
 */
#include "platform/text/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(FormatNumbers, Integers) {
    EXPECT_EQ(platform::FormatInt(0), L"0");
    EXPECT_EQ(platform::FormatInt(-120), L"-120");
    // The magnitude of LLONG_MIN does not fit in a long long, yet all its digits must come out.
    EXPECT_EQ(platform::FormatInt(LLONG_MIN), L"-9223372036854775808");
}

// Rounding works on the exact binary value, so 0.125 (exact) rounds up to 0.13 while 2.675 (stored
// just below) gives 2.67.
TEST(FormatNumbers, FixedRoundsTheExactValueHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const wchar_t* expected;
    };
    // Ties go away from zero (2.5 gives 3, -2.5 gives -3), a carry can add a digit (9.96 gives
    // 10.0), a negative value that rounds to zero prints without a sign, no exponent form is used
    // even for 1e20, twenty decimals show the binary expansion of 0.1, and a negative decimal
    // count acts as zero.
    const Case cases[] = {
        {120.5, 1, L"120.5"},
        {0.125, 2, L"0.13"},
        {-0.125, 2, L"-0.13"},
        {2.675, 2, L"2.67"},
        {0.5, 0, L"1"},
        {1.5, 0, L"2"},
        {2.5, 0, L"3"},
        {-2.5, 0, L"-3"},
        {9.96, 1, L"10.0"},
        {99.5, 0, L"100"},
        {-0.04, 1, L"0.0"},
        {-0.0, 2, L"0.00"},
        {1e20, 1, L"100000000000000000000.0"},
        {5e-324, 3, L"0.000"},
        {0.1, 20, L"0.10000000000000000555"},
        {3.0, -2, L"3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FormatFixed(c.value, c.decimals), c.expected) << c.value;
    }
    // NaN and infinities come out as words, with the sign kept for negative infinity.
    EXPECT_EQ(platform::FormatFixed(NAN, 1), L"nan");
    EXPECT_EQ(platform::FormatFixed(-INFINITY, 1), L"-inf");
}

TEST(ParseNumbers, WholeTextIntegersAreStrict) {
    struct Case {
        const wchar_t* text;
        std::optional<int> expected;
    };
    // Only an optional sign followed by ASCII digits is taken: leading zeros pass, while
    // whitespace, hex, decimal points, exponents and values just past INT_MAX or INT_MIN give no
    // value.
    const Case cases[] = {
        {L"0", 0},
        {L"12", 12},
        {L"-12", -12},
        {L"+12", 12},
        {L"007", 7},
        {L"2147483647", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"2147483648", std::nullopt},
        {L"-2147483649", std::nullopt},
        {L"99999999999999999999", std::nullopt},
        {L"", std::nullopt},
        {L"-", std::nullopt},
        {L" 12", std::nullopt},
        {L"12 ", std::nullopt},
        {L"12abc", std::nullopt},
        {L"0x1A", std::nullopt},
        {L"1.0", std::nullopt},
        {L"1e3", std::nullopt},
        {L"\u0661", std::nullopt},  // an Arabic-Indic digit is not a digit here
    };
    for (const Case& c : cases) {
        // The text is wide, so the message carries the address of the failing case rather than its
        // characters.
        EXPECT_EQ(platform::ParseInt(c.text), c.expected) << static_cast<const void*>(c.text);
    }
    // The 64-bit form accepts LLONG_MIN exactly and refuses one past LLONG_MAX.
    EXPECT_EQ(platform::ParseInt64(L"-9223372036854775808"), LLONG_MIN);
    EXPECT_EQ(platform::ParseInt64(L"9223372036854775808"), std::nullopt);
}

TEST(ParseNumbers, WholeTextDecimalsAreStrict) {
    struct Case {
        const wchar_t* text;
        std::optional<double> expected;
    };
    // A dot may stand on either side of the digits, but not alone. An exponent needs digits.
    // Underflow gives zero while overflow gives no value. Commas, hex, inf and nan are refused.
    const Case cases[] = {
        {L"120.5", 120.5},
        {L"-0.25", -0.25},
        {L"+3", 3.0},
        {L".5", 0.5},
        {L"5.", 5.0},
        {L"1e3", 1000.0},
        {L"1.5E-2", 0.015},
        {L"1e-400", 0.0},  // below the range: zero
        {L"1.7976931348623157e308", DBL_MAX},
        {L"1e309", std::nullopt},
        {L"-1e309", std::nullopt},
        {L"", std::nullopt},
        {L".", std::nullopt},
        {L"-", std::nullopt},
        {L"e5", std::nullopt},
        {L"1e", std::nullopt},
        {L"1e+", std::nullopt},
        {L"120,5", std::nullopt},
        {L" 1", std::nullopt},
        {L"1 ", std::nullopt},
        {L"0x10", std::nullopt},
        {L"inf", std::nullopt},
        {L"nan", std::nullopt},
        {L"infinity", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ParseDouble(c.text), c.expected) << static_cast<const void*>(c.text);
    }
}

TEST(ParseNumbers, LeadingIntegers) {
    struct Case {
        const wchar_t* text;
        int value;
        size_t consumed;
    };
    // Leading whitespace is skipped and counted in consumed ("  -7 px" takes 4). A sign with no
    // digit after it takes nothing. Parsing stops at the first character that cannot continue the
    // number ("0x1A" takes only the 0). An overflow saturates to INT_MAX or INT_MIN but still
    // consumes every digit.
    const Case cases[] = {
        {L"12abc", 12, 2},
        {L"  -7 px", -7, 4},
        {L"\t+3", 3, 3},
        {L"", 0, 0},
        {L"abc", 0, 0},
        {L"-", 0, 0},
        {L"- 5", 0, 0},
        {L"0x1A", 0, 1},
        {L"99999999999999999999", INT_MAX, 20},
        {L"-99999999999999999999", INT_MIN, 21},
        {L"3.9", 3, 1},
    };
    for (const Case& c : cases) {
        // Starting at 99 shows that consumed is written even when nothing is taken.
        size_t consumed = 99;
        EXPECT_EQ(platform::ParseLeadingInt(c.text, &consumed), c.value)
            << static_cast<const void*>(c.text);
        EXPECT_EQ(consumed, c.consumed) << static_cast<const void*>(c.text);
    }
    // The consumed count may be left out.
    EXPECT_EQ(platform::ParseLeadingInt(L"42"), 42);
}

TEST(ParseNumbers, LeadingDecimals) {
    struct Case {
        const wchar_t* text;
        double value;
        size_t consumed;
    };
    // An exponent marker without digits is not consumed ("1ex" takes 1). A comma ends the number.
    // Overflow saturates to plus or minus DBL_MAX while taking all its characters.
    const Case cases[] = {
        {L"3.01", 3.01, 4},
        {L"  3.01 beta", 3.01, 6},
        {L"2.5mm", 2.5, 3},
        {L"1e5x", 1e5, 3},
        {L"1ex", 1.0, 1},
        {L"1e+", 1.0, 1},
        {L"-.5", -0.5, 3},
        {L".", 0.0, 0},
        {L"", 0.0, 0},
        {L"inf", 0.0, 0},
        {L"nan", 0.0, 0},
        {L"0x1p3", 0.0, 1},
        {L"120,5", 120.0, 3},
        {L"1e999", DBL_MAX, 5},
        {L"-1e999", -DBL_MAX, 6},
    };
    for (const Case& c : cases) {
        size_t consumed = 99;
        EXPECT_EQ(platform::ParseLeadingDouble(c.text, &consumed), c.value)
            << static_cast<const void*>(c.text);
        EXPECT_EQ(consumed, c.consumed) << static_cast<const void*>(c.text);
    }
}

TEST(ClampToInt, ClampsAndTruncates) {
    struct Case {
        double value;
        int expected;
    };
    // Doubles are truncated toward zero and saturated at the int limits; infinity gives INT_MAX
    // and NaN gives 0.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {1e10, INT_MAX},
        {-1e10, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ClampToInt(c.value), c.expected) << c.value;
    }
}

}  // namespace
