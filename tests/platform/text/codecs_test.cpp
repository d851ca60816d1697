/*
 * Table tests of the conversions between byte strings in UTF-16LE, Latin-1 and UTF-8 and wstring.
 * Broken input decodes to U+FFFD in place of each bad unit or byte, and the surrounding text is
 * kept. Encoding replaces what the target cannot hold, and texts that it can hold survive a round
 * trip unchanged.
 */
#include "platform/text/codecs.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Utf16Le, DecodesUnitsPairsAndBrokenInput) {
    struct Case {
        std::string bytes;
        std::wstring text;
        bool valid;  // no lone surrogate
    };
    const Case cases[] = {
        {"", L"", true},
        {"A\0B\0"s, L"AB", true},
        {"\xE4\0"s, L"\u00E4", true},
        {"\x20\x04"s, L"\u0420", true},
        {"\x3D\xD8\x00\xDE"s, std::wstring(1, wchar_t(0x1F600)), true},  // surrogate pair
        {"\x3D\xD8"s
         "A\0"s,
         L"\uFFFDA", false},              // lone high surrogate
        {"\x00\xDE"s, L"\uFFFD", false},  // lone low surrogate
        {"\xFD\xFF"s, L"\uFFFD", true},   // U+FFFD itself
        {"A\0B"s, L"A", true},            // odd trailing byte
        {"\0\0"s, std::wstring(1, L'\0'), true},
    };
    for (const Case& c : cases) {
        // Starts valid at the opposite of the expected value, so the test fails unless the decoder
        // writes the flag in every case.
        bool valid = !c.valid;
        EXPECT_EQ(platform::DecodeUtf16Le(c.bytes, &valid), c.text);
        EXPECT_EQ(valid, c.valid);
    }
}

TEST(Utf16Le, EncodesAndRoundTrips) {
    EXPECT_EQ(platform::EncodeUtf16Le(L"A\u00E4"), "A\0\xE4\0"s);
    EXPECT_EQ(platform::EncodeUtf16Le(std::wstring(1, wchar_t(0x1F600))), "\x3D\xD8\x00\xDE"s);
    // 0x110000 lies beyond Unicode and is encoded as U+FFFD.
    EXPECT_EQ(platform::EncodeUtf16Le(std::wstring(1, wchar_t(0x110000))), "\xFD\xFF"s);
    const std::wstring text = L"Plakato \u0395\u03BB \u4E2D" + std::wstring(1, wchar_t(0x10FFFF));
    EXPECT_EQ(platform::DecodeUtf16Le(platform::EncodeUtf16Le(text)), text);
}

TEST(Latin1, OneBytePerCharacter) {
    EXPECT_EQ(platform::DecodeLatin1("a\xE9\x80\xFF"), L"a\u00E9\u0080\u00FF");
    // Characters above U+00FF become '?' by default or the given replacement; all 256 byte values
    // survive a decode and encode.
    EXPECT_EQ(platform::EncodeLatin1(L"a\u00E9\u0100\u4E2D"), "a\xE9??");
    EXPECT_EQ(platform::EncodeLatin1(L"\u0100", '_'), "_");
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(platform::EncodeLatin1(platform::DecodeLatin1(all)), all);
}

TEST(Utf8, EncodesAndDecodesStrictly) {
    struct Case {
        std::string utf8;
        std::wstring text;
    };
    const Case valid[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\xC3\xA4", L"\u00E4"},
        {"\xE4\xB8\xAD", L"\u4E2D"},
        {"\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600))},
    };
    for (const Case& c : valid) {
        EXPECT_EQ(platform::FromUtf8(c.utf8), c.text);
        EXPECT_EQ(platform::ToUtf8(c.text), c.utf8);
    }
    const Case invalid[] = {
        {"\xC3", L"\uFFFD"},                                // cut short
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"a\x80"
         "b",
         L"a\uFFFDb"},
        {"\xE4\xB8"
         "A",
         L"\uFFFD\uFFFDA"},
    };
    for (const Case& c : invalid) {
        EXPECT_EQ(platform::FromUtf8(c.utf8), c.text) << c.utf8;
    }
    // A lone surrogate is written as the UTF-8 of U+FFFD.
    EXPECT_EQ(platform::ToUtf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
