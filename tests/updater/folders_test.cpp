/*
 * Tests the updater's folder, error-text and text-file helpers against fixed inputs and against
 * the running process. TempFolderFromEnvironment falls back to /tmp when TMPDIR is unset, empty or
 * relative. GetFolderOfPath hands back a reference that its next call overwrites. ReadTextFile
 * appends decoded text to what the caller passes in, and refuses missing files, symlinks and
 * oversize files.
 */
#include "updater/folders.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "test_folder.h"
#include "updater/text_file.h"

namespace {

TEST(FoldersTest, TempFolderComesFromTmpdir) {
    struct Case {
        const char* tmpdir;  // nullptr: unset
        const wchar_t* expected;
    };
    // Trailing slashes are trimmed, but a lone "/" stays as it is.
    const Case cases[] = {
        {nullptr, L"/tmp"},      {"", L"/tmp"},         {"/var/x", L"/var/x"},
        {"/var/x//", L"/var/x"}, {"relative", L"/tmp"}, {"/", L"/"},
    };
    for (const Case& c : cases) {
        if (c.tmpdir) {
            setenv("TMPDIR", c.tmpdir, 1);
        } else {
            unsetenv("TMPDIR");
        }
        EXPECT_EQ(TempFolderFromEnvironment(), c.expected) << (c.tmpdir ? c.tmpdir : "unset");
    }
    // Leaves TMPDIR unset so the value from the last case does not reach later tests.
    unsetenv("TMPDIR");
}

TEST(FoldersTest, FolderOfPathIsTheTextBeforeTheLastSlash) {
    struct Case {
        const wchar_t* path;
        const wchar_t* expected;
    };
    // Only the last slash counts, and a slash at the very start yields an empty folder, as "/name"
    // shows.
    const Case cases[] = {
        {L"/a/b/c", L"/a/b"}, {L"name", L""}, {L"/name", L""}, {L"a/", L"a"}, {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFolderOfPath(c.path), c.expected) << c.path;
    }
    // The reference keeps pointing at storage that the next call rewrites, so after
    // GetFolderOfPath(L"bare") it reads empty.
    const std::wstring& shared = GetFolderOfPath(L"/x/y");
    EXPECT_EQ(shared, L"/x");
    GetFolderOfPath(L"bare");
    EXPECT_EQ(shared, L"");
}

TEST(FoldersTest, SystemErrorTexts) {
    struct Case {
        int code;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {EBUSY, L"Device or resource busy"},
        {ENOENT, L"No such file or directory"},
        {99999, L"UNKNOWN ERROR"},
        {-1, L"UNKNOWN ERROR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetSystemErrorText(c.code), c.expected) << c.code;
    }
}

TEST(FoldersTest, AppFolderIsTheExecutablesFolder) {
    EXPECT_EQ(GetAppFolder(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path().wstring());
}

TEST(TextFileTest, ReadsLinesOfBytesEachEndedByCrLf) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring expected;
    };
    // Each byte becomes one character of the same value, every line ends in CR LF, and a lone CR
    // is dropped.
    const Case cases[] = {
        {"CR LF and a last line without end", "a\r\nb", L"a\r\nb\r\n"},
        {"LF", "a\nb\n", L"a\r\nb\r\n"},
        {"stray CR", "a\rb\n", L"ab\r\n"},
        {"empty", "", L""},
        {"one byte per character", "\xe4\x80", L"\u00e4\u0080\r\n"},
        {"empty lines", "\n\n", L"\r\n\r\n"},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        folder.Write("f", c.bytes);
        std::wstring text = L"kept";
        EXPECT_TRUE(ReadTextFile(folder.path().wstring() + L"/f", text)) << c.what;
        EXPECT_EQ(text, L"kept" + c.expected) << c.what;
    }
}

TEST(TextFileTest, RefusesWhatItCannotOrShouldNotRead) {
    TestFolder folder;
    folder.Write("target", "x\n");
    std::filesystem::create_symlink(folder / "target", folder / "link");
    // One byte past MaxTextFileBytes.
    folder.Write("large", std::string(MaxTextFileBytes + 1, 'a'));
    // The empty name yields a path that names the folder itself.
    for (const char* name : {"missing", "link", "large", ""}) {
        std::wstring text = L"kept";
        EXPECT_FALSE(ReadTextFile(
            folder.path().wstring() + L"/" + std::wstring(name, name + strlen(name)), text))
            << name;
        EXPECT_EQ(text, L"kept") << name;
    }
}

}  // namespace
