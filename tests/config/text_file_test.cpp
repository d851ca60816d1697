/*
 * Tests reading and writing text files. ReadTextFile turns the bytes of a file into wide text
 * where each line ends in CR LF, WriteTextFile writes 8-bit text, and ReadWholeTextFile also
 * reports whether the file came in whole. Each table-driven test writes the case's bytes into a
 * TempFolder file, calls the function and compares both the result and the text. The text variable
 * starts non-empty, so the tests also show that it is replaced rather than appended to.
 */
#include "config/text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/files/temp_folder.h"

namespace {

using namespace std::string_literals;
using testing_support::TempFolder;

TEST(ReadTextFile, EveryLineEndsInCrLf) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring text;
    };
    // The cases set the rules. After the FF FE mark, the file is read in 2-byte units and every CR
    // is dropped; without it, each byte becomes the code point of the same value (0xE4 gives
    // U+00E4) and a lone CR is kept. A NUL drops the rest of its line, and a NUL at the start of a
    // line ends the reading. Ctrl+Z ends the file, an odd last byte is dropped, and a last line
    // without a line end still gets CR LF.
    const Case cases[] = {
        {"UTF-16 LF",
         "\xFF\xFE"
         "A\0\n\0B\0"s,
         L"A\r\nB\r\n"},
        {"UTF-16 CR LF",
         "\xFF\xFE"
         "A\0\r\0\n\0B\0\r\0\n\0"s,
         L"A\r\nB\r\n"},
        {"UTF-16 drops every CR",
         "\xFF\xFE"
         "A\0\r\0B\0"s,
         L"AB\r\n"},
        {"UTF-16 above Latin-1", "\xFF\xFE\x20\x04\x3D\xD8\x00\xDE"s,
         L"\u0420" + std::wstring(1, wchar_t(0x1F600)) + L"\r\n"},
        {"UTF-16 odd byte",
         "\xFF\xFE"
         "A\0B"s,
         L"A\r\n"},
        {"only the mark", "\xFF\xFE", L""},
        {"UTF-16 NUL ends the line",
         "\xFF\xFE"
         "A\0\0\0B\0\n\0C\0"s,
         L"A\r\nC\r\n"},
        {"settings file end",
         "\xFF\xFE"
         "A\0\r\0\n\0\0\0"s,
         L"A\r\n"},
        {"UTF-16 NUL at a line start",
         "\xFF\xFE"
         "A\0\n\0\0\0B\0\n\0C\0"s,
         L"A\r\n"},
        {"empty", "", L""},
        {"one byte", "x", L"x\r\n"},
        {"8-bit LF", "a\nb", L"a\r\nb\r\n"},
        {"8-bit CR LF", "a\r\nb\r\n", L"a\r\nb\r\n"},
        {"8-bit lone CR stays", "a\rb\r\r\nc\r", L"a\rb\r\r\nc\r\r\n"},
        {"8-bit blank lines", "\n\na\n", L"\r\n\r\na\r\n"},
        {"8-bit NUL ends the line", "ab\0cd\nef"s, L"ab\r\nef\r\n"},
        {"8-bit NUL at a line start", "ab\n\0cd\nef"s, L"ab\r\n"},
        {"Ctrl+Z ends the file",
         "ab\ncd\x1A"
         "ef\ngh",
         L"ab\r\ncd\r\n"},
        {"bytes above 0x7F", "\xE4\x80\xFF", L"\u00E4\u0080\u00FF\r\n"},
        {"FE FF is no mark", "\xFE\xFF", L"\u00FE\u00FF\r\n"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        folder.WriteBytes("t.txt", c.bytes);
        std::wstring text = L"before";
        // The result is true for every case, even an empty file or one holding only the mark.
        EXPECT_TRUE(ReadTextFile(folder.Path("t.txt"), text)) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST(ReadTextFile, AMissingFileGivesFalseAndAnEmptyText) {
    TempFolder folder;
    std::wstring text = L"before";
    // A missing file and a folder both give false and also clear the text.
    EXPECT_FALSE(ReadTextFile(folder.Path("missing.txt"), text));
    EXPECT_EQ(text, L"");
    text = L"before";
    EXPECT_FALSE(ReadTextFile(folder.path(), text));  // a folder
    EXPECT_EQ(text, L"");
}

TEST(WriteTextFile, EightBitWithCrLf) {
    struct Case {
        std::wstring text;
        std::string bytes;
    };
    const Case cases[] = {
        {L"a\r\nb\nc", "a\r\nb\r\nc"},
        {L"lone\rcr\r\r\n", "lone\rcr\r\r\n"},
        {L"\u00E4\u00FF\u0100\u4E2D", "\xE4\xFF??"},
        {L"", ""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteTextFile(folder.Path("out.txt"), c.text));
        EXPECT_EQ(folder.ReadBytes("out.txt"), c.bytes);
    }
    // Only out.txt exists afterwards, so each write leaves no other file behind in the folder.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.txt"});
}

TEST(WriteTextFile, AFailedWriteKeepsTheOldFile) {
    TempFolder folder;
    folder.WriteBytes("Plakato.dat", "old");
    // One path has a missing parent folder and the other goes through an existing file. Both fail,
    // and the existing file keeps its bytes.
    EXPECT_FALSE(WriteTextFile(folder.Path("missing/Plakato.dat"), L"new"));
    EXPECT_FALSE(WriteTextFile(folder.Path("Plakato.dat/x"), L"new"));
    EXPECT_EQ(folder.ReadBytes("Plakato.dat"), "old");
}

TEST(ReadWholeTextFile, TellsWhatCameInWhole) {
    struct Case {
        const char* what;
        std::string bytes;
        TextFileRead read;
        std::wstring text;
    };
    // Trailing Ctrl+Z characters and the closing UTF-16 NUL still count as Whole. Text after them,
    // a NUL inside a line, an odd last byte, a lone surrogate or broken UTF-8 give NotWhole, while
    // a U+FFFD already in the file stays Whole. ReadWholeTextFile also recognises UTF-16 without
    // the mark and UTF-8 with its mark.
    const Case cases[] = {
        {"8-bit", "a\r\nb\r\n", TextFileRead::Whole, L"a\r\nb\r\n"},
        {"8-bit, Ctrl+Z at the end", "a\r\n\x1A\x1A", TextFileRead::Whole, L"a\r\n"},
        {"8-bit, text after Ctrl+Z",
         "a\r\n\x1A"
         "b\r\n",
         TextFileRead::NotWhole, L"a\r\n"},
        {"8-bit, text after a NUL", "a\r\n\0b\r\n"s, TextFileRead::NotWhole, L"a\r\n"},
        {"8-bit, NUL inside a line", "a\0b\r\nc\r\n"s, TextFileRead::NotWhole, L"a\r\nc\r\n"},
        {"UTF-16 with the closing NUL",
         "\xFF\xFE"
         "a\0\r\0\n\0\0\0"s,
         TextFileRead::Whole, L"a\r\n"},
        {"UTF-16, text after a NUL",
         "\xFF\xFE"
         "a\0\n\0\0\0b\0"s,
         TextFileRead::NotWhole, L"a\r\n"},
        {"UTF-16, an odd last byte",
         "\xFF\xFE"
         "a\0b"s,
         TextFileRead::NotWhole, L"a\r\n"},
        {"UTF-16, a lone surrogate",
         "\xFF\xFE"
         "a\0\x00\xDC\r\0\n\0"s,
         TextFileRead::NotWhole, L"a\ufffd\r\n"},
        {"UTF-16, a replacement character of its own",
         "\xFF\xFE"
         "a\0\xFD\xFF\r\0\n\0"s,
         TextFileRead::Whole, L"a\ufffd\r\n"},
        {"UTF-16 without the mark", "[\0a\0]\0\r\0\n\0\xFC\0"s, TextFileRead::Whole,
         L"[a]\r\n\u00fc\r\n"},
        {"UTF-16 without the mark, a lone surrogate", "[\0a\0]\0\r\0\n\0\x3D\xD8"s,
         TextFileRead::NotWhole, L"[a]\r\n\ufffd\r\n"},
        {"UTF-8 with the mark", "\xEF\xBB\xBFM\xC3\xBCsik\r\n", TextFileRead::Whole,
         L"M\u00fcsik\r\n"},
        {"UTF-8 with the mark, broken", "\xEF\xBB\xBFM\xC3sik\r\n", TextFileRead::NotWhole,
         L"M\ufffdsik\r\n"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        folder.WriteBytes("f", c.bytes);
        std::wstring text = L"old";
        EXPECT_EQ(ReadWholeTextFile(folder.Path("f"), text), c.read) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
    std::wstring text;
    // A missing file gives Missing, while a folder, which exists but cannot be read, gives
    // NotWhole.
    EXPECT_EQ(ReadWholeTextFile(folder.Path("missing"), text), TextFileRead::Missing);
    EXPECT_EQ(ReadWholeTextFile(folder.path(), text), TextFileRead::NotWhole);
}

}  // namespace
