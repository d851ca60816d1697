/*
 * Checks SplitList and JoinList on lists separated by ';': splitting cuts at each separator and
 * keeps blank items, and joining puts ';' only between items, so a non-empty text survives the
 * round trip.
 */
#include "config/list_text.h"

#include <gtest/gtest.h>

namespace {

using List = std::vector<std::wstring>;

TEST(SplitList, CutsAtEverySeparatorAndKeepsBlanks) {
    struct Case {
        const wchar_t* text;
        List items;
    };
    const Case cases[] = {
        {L"-f; - f;front", {L"-f", L" - f", L"front"}},
        {L"a;;b", {L"a", L"", L"b"}},
        {L"a;", {L"a", L""}},
        {L";", {L"", L""}},
        {L"one", {L"one"}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        // Seeding the list with "old" shows SplitList replaces its contents rather than appending.
        List items{L"old"};
        EXPECT_EQ(SplitList(c.text, items), static_cast<int>(c.items.size()));
        EXPECT_EQ(items, c.items);
        if (*c.text) {
            EXPECT_EQ(JoinList(items), c.text);
        }
    }
}

TEST(JoinList, SeparatorsBetweenItemsOnly) {
    EXPECT_EQ(JoinList({}), L"");
    EXPECT_EQ(JoinList({L""}), L"");
    EXPECT_EQ(JoinList({L"a", L"b c"}), L"a;b c");
}

}  // namespace
