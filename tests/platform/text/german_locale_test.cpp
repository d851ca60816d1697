// A German desktop sets LC_NUMERIC to a locale whose decimal point is ",".
// Numbers the program writes and reads must not follow it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/text/format.h"
#include "platform/text/numbers.h"

namespace {

// Sets a German LC_NUMERIC; builds the locale once into the build tree with
// localedef when the machine has none installed.
bool SetGermanNumbers() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            return true;
        }
    }
    const std::filesystem::path dir =
        std::filesystem::path(PLAKATO_BIN_DIR) / ".." / "test-locales";
    if (!std::filesystem::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC")) {
        std::filesystem::create_directories(dir);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef reports warnings through its exit code too; the files
        // it leaves are what counts.
        (void)std::system(command.c_str());
    }
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

class GermanLocale : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SetGermanNumbers()) << "no German locale could be set up";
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
    EXPECT_EQ(platform::ParseDouble(L"120,5"), std::nullopt);
    size_t consumed = 0;
    EXPECT_EQ(platform::ParseLeadingDouble(L"3.01", &consumed), 3.01);
    EXPECT_EQ(consumed, 4u);
    EXPECT_EQ(platform::ParseLeadingDouble(L"3,01", &consumed), 3.0);
    EXPECT_EQ(consumed, 1u);
}

}  // namespace
