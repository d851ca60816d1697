/*
 * Checks that FoldAZ lowers only A to Z, leaving other letters such as Ä, İ and Ε untouched. It
 * also checks that EqualsFoldAZ ignores case on that folding alone, so "[" and "{" stay different,
 * as do Ä and ä.
 */
#include "platform/text/fold.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldAZ, LowersOnlyAsciiLetters) {
    EXPECT_EQ(platform::FoldAZ(L"[Options] AZaz@[\u00C4\u0130\u0395]"),
              L"[options] azaz@[\u00C4\u0130\u0395]");
    EXPECT_EQ(platform::FoldAZ(L'Q'), L'q');
    EXPECT_EQ(platform::FoldAZ(L'\u00C9'), L'\u00C9');
}

TEST(FoldAZ, Equality) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    };
    const Case cases[] = {
        {L"", L"", true},
        {L"Language", L"LANGUAGE", true},
        {L"\u00C4rger", L"\u00E4rger", false},
        {L"abc", L"abcd", false},
        {L"[", L"{", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::EqualsFoldAZ(c.a, c.b), c.equal) << static_cast<const void*>(c.a);
    }
}

}  // namespace
