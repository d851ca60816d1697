// The language list shows a flag beside each language: every name of the
// language table is a picture built into the program.
#include <gtest/gtest.h>

#include "config/language_table.h"
#include "platform/image/kit.h"
#include "platform/ui/resources.h"

namespace {

TEST(FlagArt, EveryLanguageHasItsFlag) {
    platform::InstallResourceImages();
    for (const wchar_t* name : LanguageFlagImages) {
        CxImage flag;
        ASSERT_TRUE(ReadImageResource(flag, name, L"PNG", 4))
            << std::string(name, name + std::wcslen(name));
        EXPECT_EQ(ImagePixelWidth(flag), 27);
        EXPECT_EQ(ImagePixelHeight(flag), 18);
    }
    platform::SetImageResourceSource(nullptr);
}

}  // namespace
