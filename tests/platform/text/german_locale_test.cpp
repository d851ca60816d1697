// A German desktop sets LC_NUMERIC to a locale whose decimal point is ",".
// Numbers the program writes and reads must not follow it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../support/german_locale.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"

namespace {

// Sets LC_NUMERIC to a German locale for each test and confirms its decimal point is ","; TearDown
// puts back "C" so later tests run with the usual point.
class GermanLocale : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::SetGermanNumbers()) << "no German locale could be set up";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(GermanLocale, NumbersStillUseAPoint) {
    EXPECT_EQ(platform::FormatFixed(120.5, 1), L"120.5");
    EXPECT_EQ(platform::Format(L"%0.1f", 120.45), L"120.5");
    EXPECT_EQ(platform::Format(L"%g|%e", 0.5, 0.5), L"0.5|5.000000e-01");
    EXPECT_EQ(platform::Format(L"%s", 2.25), L"2.25");
    EXPECT_EQ(platform::ParseDouble(L"120.5"), 120.5);
    // A comma makes the whole text invalid.
    EXPECT_EQ(platform::ParseDouble(L"120,5"), std::nullopt);
    size_t consumed = 0;
    EXPECT_EQ(platform::ParseLeadingDouble(L"3.01", &consumed), 3.01);
    EXPECT_EQ(consumed, 4u);
    // ParseLeadingDouble stops at the comma, so "3,01" gives 3 and one character consumed, against
    // 3.01 and four characters with a point.
    EXPECT_EQ(platform::ParseLeadingDouble(L"3,01", &consumed), 3.0);
    EXPECT_EQ(consumed, 1u);
}

}  // namespace
