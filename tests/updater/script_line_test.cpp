/*
 * Tests ParseScriptLine, which splits a script line into a keyword, two quoted arguments and a
 * trailing number. The keyword is kept as written, up to the first quote. %AppFolder% is replaced
 * by the given folder only in that exact case, and the number defaults to 999 when no '#' follows.
 */
#include "updater/script_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptLineTest, SplitsKeywordArgumentsAndNumber) {
    struct Case {
        const wchar_t* line;
        const wchar_t* keyword;
        const wchar_t* first;
        const wchar_t* second;
        int number;
    };
    // After '#', leading blanks are skipped, a sign is read, and reading stops at the first
    // non-digit; no digits give 0, as "# 12abc", "#-3" and "#abc" show.
    const Case cases[] = {
        {L"#rename:\"a\" \"b\" #301", L"#rename:", L"a", L"b", 301},
        {L"#replace:\"a\" \"b\"", L"#replace:", L"a", L"b", 999},
        {L"#copy:\"%AppFolder%/x\" \"%AppFolder%/y%AppFolder%\"", L"#copy:", L"/app/x",
         L"/app/y/app", 999},
        {L"#copy:\"%appfolder%/x\" \"y\"", L"#copy:", L"%appfolder%/x", L"y", 999},
        {L"#replace: \"a\" \"b\"", L"#replace: ", L"a", L"b", 999},
        {L"#Rename:\"a\" \"b\"", L"#Rename:", L"a", L"b", 999},
        {L"#x:\"a\" \"b\" # 12abc", L"#x:", L"a", L"b", 12},
        {L"#x:\"a\" \"b\" #-3", L"#x:", L"a", L"b", -3},
        {L"#x:\"a\" \"b\" #abc", L"#x:", L"a", L"b", 0},
        {L"#x:\"a\"\"b\"#7", L"#x:", L"a", L"b", 7},
        // Fewer than four quotes: a missing quote counts as position -1.
        {L"#delete:\"f\"", L"#delete:", L"f", L"#delete:", 999},
        {L"#delete:\"f\" #5", L"#delete:", L"f", L"#delete:", 5},
        {L"#x:\"a\" \"b", L"#x:", L"a", L"", 999},
        {L"#x:\"a", L"#x:", L"", L"", 999},
    };
    for (const Case& c : cases) {
        std::optional<ScriptLine> line = ParseScriptLine(c.line, L"/app");
        ASSERT_TRUE(line) << c.line;
        EXPECT_EQ(line->keyword, c.keyword) << c.line;
        EXPECT_EQ(line->first, c.first) << c.line;
        EXPECT_EQ(line->second, c.second) << c.line;
        EXPECT_EQ(line->number, c.number) << c.line;
    }
}

TEST(ScriptLineTest, SkipsLinesWithoutAKeyword) {
    // Each is refused: it has no quote, no leading '#', a leading blank, or it is a whatsnew line.
    for (const wchar_t* line :
         {L"", L"#rename:", L"rename:\"a\" \"b\"", L" #rename:\"a\" \"b\"", L"\"a\" \"b\"",
          L"#whatsnew:\"Faster printing\"", L"#whatsnew:x\"a\""}) {
        EXPECT_FALSE(ParseScriptLine(line, L"/app")) << line;
    }
}

}  // namespace
