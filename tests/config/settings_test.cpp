#include "config/settings.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "config/folders.h"
#include "platform/files/atomic_file.h"
#include "platform/text/codecs.h"
#include "tests/platform/files/temp_folder.h"

namespace {

using namespace std::string_literals;
using testing_support::TempFolder;

// Each test starts with nothing loaded and the program placed in a folder of
// its own, so the settings file is that folder's Plakato.cfg.
class Settings : public testing::Test {
  protected:
    void SetUp() override {
        SetAppFolderForTest(folder.path());
        SetSettingsTextForTest(nullptr);
    }
    void TearDown() override {
        SetAppFolderForTest(L"");
        SetSettingsTextForTest(nullptr);
    }
    static void Start(const std::wstring& text) { SetSettingsTextForTest(&text); }

    TempFolder folder;
};

struct EditCase {
    const char* what;
    std::wstring before;
    std::function<void()> edit;
    std::wstring after;
};

// Each case installs its own before text, runs the edit and compares the whole resulting
// SettingsText.
void RunEdits(const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        SetSettingsTextForTest(&c.before);
        c.edit();
        EXPECT_EQ(SettingsText, c.after) << c.what;
    }
}

TEST_F(Settings, WritingEntries) {
    // The rules shown here: a new key goes directly under its header, a new section is appended
    // after a blank line, an existing key is rewritten in place with later duplicates removed,
    // only the first section of that name is edited, and any spacing of the key's line becomes
    // "Key = value".
    RunEdits({
        {"first entry of an empty text", L"", [] { SetSettingInt(L"Options", L"Language", 3); },
         L"[Options]\r\nLanguage = 3\r\n"},
        {"a new key comes first", L"[Options]\r\nLanguage = 3\r\n",
         [] { SetSettingInt(L"Options", L"xPos", 10); },
         L"[Options]\r\nxPos = 10\r\nLanguage = 3\r\n"},
        {"a new section after a blank line", L"[Options]\r\nxPos = 10\r\nLanguage = 3\r\n",
         [] { SetSettingString(L"Paths", L"LastUsed", L"/home/anna/Covers"); },
         L"[Options]\r\nxPos = 10\r\nLanguage = 3\r\n\r\n[Paths]\r\nLastUsed = "
         L"\"/home/anna/Covers\"\r\n"},
        {"a changed entry keeps its place, duplicates go",
         L"[Options]\r\nLanguage = 1\r\nxPos = 5\r\nLanguage = 7\r\n",
         [] { SetSettingInt(L"Options", L"Language", 2); },
         L"[Options]\r\nLanguage = 2\r\nxPos = 5\r\n"},
        {"the same key in another section stays",
         L"[Options]\r\nBatchMode = 1\r\n\r\n[Settings]\r\nBatchMode = 1\r\n",
         [] { SetSettingInt(L"Settings", L"BatchMode", 0); },
         L"[Options]\r\nBatchMode = 1\r\n\r\n[Settings]\r\nBatchMode = 0\r\n"},
        {"...whichever comes first",
         L"[Settings]\r\nBatchMode = 1\r\n\r\n[Options]\r\nBatchMode = 1\r\n",
         [] { SetSettingInt(L"Settings", L"BatchMode", 0); },
         L"[Settings]\r\nBatchMode = 0\r\n\r\n[Options]\r\nBatchMode = 1\r\n"},
        {"a hand-written header keeps its spelling", L"[options]\r\nLANGUAGE = 1\r\n",
         [] { SetSettingInt(L"Options", L"Language", 4); }, L"[options]\r\nLanguage = 4\r\n"},
        {"a hand-written line without blanks is replaced", L"[Options]\r\nLanguage=3\r\n",
         [] { SetSettingInt(L"Options", L"Language", 5); }, L"[Options]\r\nLanguage = 5\r\n"},
        {"...and one with a blank before the equals sign", L"[Options]\r\nLanguage =3\r\n",
         [] { SetSettingInt(L"Options", L"Language", 5); }, L"[Options]\r\nLanguage = 5\r\n"},
        {"text after a header is split off", L"[Options] hand\r\nxPos = 1\r\n",
         [] { SetSettingInt(L"Options", L"yPos", 2); },
         L"[Options]\r\nyPos = 2\r\n hand\r\nxPos = 1\r\n"},
        {"unknown and blank lines are kept",
         L"; mine\r\n[Options]\r\nfoo bar\r\n\r\n[Paths]\r\nLastUsed = \"x\"\r\n",
         [] { SetSettingInt(L"Options", L"xPos", 1); },
         L"; mine\r\n[Options]\r\nxPos = 1\r\nfoo bar\r\n\r\n[Paths]\r\nLastUsed = \"x\"\r\n"},
        {"a prefix of a key is another key", L"[Options]\r\nLanguages = 1\r\n",
         [] { SetSettingInt(L"Options", L"Language", 2); },
         L"[Options]\r\nLanguage = 2\r\nLanguages = 1\r\n"},
        {"negative numbers", L"", [] { SetSettingInt(L"Options", L"xPos", -40); },
         L"[Options]\r\nxPos = -40\r\n"},
        {"text values are quoted and escaped", L"",
         [] { SetSettingString(L"Options", L"Match", L"[a] \"b\" 50% c:\\d"); },
         L"[Options]\r\nMatch = \"%5Ba%5D \\\"b\\\" 50% c:\\d\"\r\n"},
        {"a text not ending in a line break", L"x = 1", [] { SetSettingInt(L"Options", L"a", 1); },
         L"x = 1\r\n\r\n[Options]\r\na = 1\r\n"},
    });
}

TEST_F(Settings, WriterFaultsMended) {
    RunEdits({
        // Deleting the earlier "Key =" line after the later "Key=" one must not
        // leave the insertion point behind the text it pointed into.
        {"insertion point stays right", L"[O]\r\nKey = 1\r\nx = 5\r\nKey=2\r\ny = 6\r\n",
         [] { SetSettingInt(L"O", L"Key", 9); }, L"[O]\r\nKey = 9\r\nx = 5\r\ny = 6\r\n"},
        {"insertion point at the very end", L"[O]\r\nKey = 1\r\nx = 5\r\nKey=2\r\n",
         [] { SetSettingInt(L"O", L"Key", 9); }, L"[O]\r\nKey = 9\r\nx = 5\r\n"},
        // A "Key=" line of a later section must not hide this section's entry.
        {"search stays in the section", L"[A]\r\nKey = 1\r\n\r\n[B]\r\nKey=2\r\n",
         [] { SetSettingInt(L"A", L"Key", 5); }, L"[A]\r\nKey = 5\r\n\r\n[B]\r\nKey=2\r\n"},
        // Line breaks in a value would cut its line in two.
        {"line breaks stripped", L"", [] { SetSettingString(L"P", L"LastUsed", L"a\r\nb\rc\nd"); },
         L"[P]\r\nLastUsed = \"abcd\"\r\n"},
    });
}

TEST_F(Settings, ReadingIsStrictAboutBlanks) {
    struct Case {
        std::wstring line;
        bool found;
        std::wstring value;
    };
    const Case cases[] = {
        {L"K = v", true, L"v"},  {L"K =   v  ", true, L"v"}, {L"k = v", true, L"v"},
        {L"K = ", true, L""},    {L"K=v", false, L""},       {L"K =v", false, L""},
        {L"K= v", false, L""},   {L"K  = v", false, L""},    {L" K = v", false, L""},
        {L"XK = v", false, L""},
    };
    // Reading wants exactly one blank on each side of the equals sign and none before the key; the
    // key matches without regard to case, and blanks around the value are trimmed.
    for (const Case& c : cases) {
        Start(L"[S]\r\n" + c.line + L"\r\n");
        std::wstring value = L"unchanged";
        // value is left untouched when the entry is not found.
        EXPECT_EQ(GetSettingRaw(L"S", L"K", value), c.found) << platform::ToUtf8(c.line);
        EXPECT_EQ(value, c.found ? c.value : L"unchanged") << platform::ToUtf8(c.line);
    }
}

TEST_F(Settings, SectionsAndCase) {
    Start(L"[options]\r\nLANGUAGE = 6\r\n[Paths]\r\nlanguage = 2\r\n[\u00C4]\r\nx = 1\r\n");
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        int value;
    };
    const Case cases[] = {
        {L"Options", L"Language", 6},   {L"OPTIONS", L"language", 6}, {L"Paths", L"Language", 2},
        {L"\u00C4", L"x", 1},           {L"\u00E4", L"x", -1},  // only A-Z fold
        {L"Settings", L"Language", -1}, {L"Options", L"xPos", -1},
    };
    // Only A-Z fold, so [Ä] does not match ä; a missing section or key gives the default -1.
    for (const Case& c : cases) {
        EXPECT_EQ(GetSettingInt(c.section, c.key, -1), c.value)
            << platform::ToUtf8(c.section) << "/" << platform::ToUtf8(c.key);
    }
    // A section ends at the next "[" anywhere, even inside a line.
    Start(L"[A]\r\nnote [x]\r\nK = 1\r\n");
    EXPECT_EQ(GetSettingInt(L"A", L"K", -1), -1);
}

TEST_F(Settings, Integers) {
    struct Case {
        const wchar_t* value;
        int expected;
    };
    const Case cases[] = {
        {L"", 0},
        {L"12abc", 12},
        {L"-7", -7},
        {L"+8", 8},
        {L"abc", 0},
        {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},
        {L"0x1F", 0},
    };
    // A value reads as a decimal prefix: trailing text is ignored, a sign is allowed, overflow
    // clamps to INT_MAX or INT_MIN, and "0x1F" stops at the x; an entry without digits gives 0,
    // and the default 77 comes only when the key is missing.
    for (const Case& c : cases) {
        Start(L"[Options]\r\nN = " + std::wstring(c.value) + L"\r\n");
        EXPECT_EQ(GetSettingInt(L"Options", L"N", 77), c.expected) << platform::ToUtf8(c.value);
    }
    Start(L"");
    EXPECT_EQ(GetSettingInt(L"Options", L"N", 77), 77);
}

TEST_F(Settings, Texts) {
    // Writing encodes [ and ] as %5B and %5D and reading decodes them, so among these values only
    // a literal %5B changes on the round trip, coming back as [.
    for (const std::wstring value : {L"", L"a", L"[x] \"quoted\" %5B 100% back\\slash ]["}) {
        Start(L"");
        SetSettingString(L"Options", L"T", value);
        std::wstring expected = value;
        if (expected.find(L"%5B") != std::wstring::npos) {
            expected.replace(expected.find(L"%5B"), 3, L"[");  // read back as "["
        }
        EXPECT_EQ(GetSettingString(L"Options", L"T", L"default"), expected);
    }
    struct Case {
        const wchar_t* stored;
        const wchar_t* read;
    };
    const Case cases[] = {
        {L"\"plain\"", L"plain"},
        {L"unquoted", L"nquote"},  // the enclosing characters go, whatever they are
        {L"x", L""},               // too short to hold quotes
        {L"\"\"", L""},
        {L"\"a%5Db\"", L"a]b"},
    };
    for (const Case& c : cases) {
        Start(L"[O]\r\nT = " + std::wstring(c.stored) + L"\r\n");
        EXPECT_EQ(GetSettingString(L"O", L"T", L"default"), c.read) << platform::ToUtf8(c.stored);
    }
    Start(L"");
    // The default passes through the same %5B/%5D decoding as a stored value.
    EXPECT_EQ(GetSettingString(L"O", L"T", L"d%5Bx%5D"), L"d[x]");
}

TEST_F(Settings, FileBytesAndLoading) {
    // Nothing there: the defaults answer and the save creates the file.
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", 9), 9);
    SetSettingInt(L"Options", L"Language", 3);
    SetSettingString(L"Paths", L"LastUsed", L"/m\u00E9dia/\u4E2D");
    ASSERT_TRUE(SaveSettings());
    const std::wstring text =
        L"[Options]\r\nLanguage = 3\r\n\r\n[Paths]\r\nLastUsed = \"/m\u00E9dia/\u4E2D\"\r\n";
    // The file is the byte order mark, the UTF-16LE text and a two-byte zero at the end, and it is
    // the only name left in the folder.
    EXPECT_EQ(folder.ReadBytes("Plakato.cfg"),
              "\xFF\xFE" + platform::EncodeUtf16Le(text) + "\0\0"s);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Plakato.cfg"});

    // Loaded once: a change of the file during the run is not seen.
    SetSettingsTextForTest(nullptr);
    EXPECT_EQ(GetSettingString(L"Paths", L"LastUsed", L""), L"/m\u00E9dia/\u4E2D");
    folder.WriteBytes("Plakato.cfg", "");
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", 9), 3);

    // 8-bit text without a mark, LF line ends: read, then saved as UTF-16LE.
    folder.WriteBytes("Plakato.cfg", "[Options]\nLanguage = 6\n[Paths]\nLastUsed = \"/m\xE9\"\n");
    SetSettingsTextForTest(nullptr);
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", 9), 6);
    // Loading turns bare LF line ends into CRLF and the 8-bit byte \xE9 into U+00E9.
    EXPECT_EQ(SettingsText, L"[Options]\r\nLanguage = 6\r\n[Paths]\r\nLastUsed = \"/m\u00E9\"\r\n");
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(folder.ReadBytes("Plakato.cfg"),
              "\xFF\xFE" + platform::EncodeUtf16Le(SettingsText) + "\0\0"s);
}

TEST_F(Settings, InstalledProgramsKeepThemInTheDocumentsFolder) {
    folder.WriteBytes("Plakato.installed", "");
    // With the marker beside the program, the file moves to the documents folder's Plakato
    // subfolder; without it, the app folder is used again.
    EXPECT_EQ(GetSettingsPath(), GetDocumentsFolder() + L"/Plakato/Plakato.cfg");
    std::filesystem::remove(folder.NativePath("Plakato.installed"));
    EXPECT_EQ(GetSettingsPath(), folder.Path("Plakato.cfg"));
}

TEST_F(Settings, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const std::string old = "\xFF\xFE" + platform::EncodeUtf16Le(L"[Options]\r\nLanguage = 1\r\n");
    folder.WriteBytes("Plakato.cfg", old);
    SetSettingInt(L"Options", L"Language", 2);
    // A read-only folder stops only a writer without privileges, so the save runs through
    // RunWithoutPrivileges; the mode is restored before the checks.
    chmod(folder.native().c_str(), 0555);
    EXPECT_FALSE(testing_support::RunWithoutPrivileges([] { return SaveSettings(); }));
    chmod(folder.native().c_str(), 0755);
    // The old bytes remain, and no other file appears beside them.
    EXPECT_EQ(folder.ReadBytes("Plakato.cfg"), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Plakato.cfg"});

    // A folder that does not exist also makes the save fail.
    SetAppFolderForTest(folder.Path("missing"));
    EXPECT_FALSE(SaveSettings());
}

// A save that cannot be written says which file and why, and leaves the old
// file byte for byte. The file systems are real ones where the test may mount
// them (a small tmpfs, then the same read-only); elsewhere the test build's
// write fault stands in.
TEST_F(Settings, ASaveIntoAFullOrReadOnlyFileSystemKeepsTheOldFile) {
    const std::string old = "\xFF\xFE" + platform::EncodeUtf16Le(L"[Options]\r\nLanguage = 1\r\n");
    const std::string place = folder.native() + "/mounted";
    std::filesystem::create_directory(place);
    // mount succeeds only with sufficient privileges; mounted decides whether real file systems or
    // the injected write fault produce the errors.
    const bool mounted = mount("tmpfs", place.c_str(), "tmpfs", 0, "size=64k") == 0;
    SetAppFolderForTest(folder.Path("mounted"));
    const std::wstring path = folder.Path("mounted") + L"/Plakato.cfg";
    const struct {
        const char* what;
        int fault;  // for the fault hook when nothing can be mounted
        std::wstring reason;
    } cases[] = {
        {"full", ENOSPC, L"No space left on device"},
        {"read-only", EROFS, L"Read-only file system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case fills the 64 KiB tmpfs; the second remounts it read-only and reuses the
        // old file the first case left.
        if (mounted && c.fault == EROFS) {
            ASSERT_EQ(mount(nullptr, place.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            std::ofstream(place + "/Plakato.cfg", std::ios::binary) << old;
        }
        // Clearing the loaded text makes the next lookup read the file from the mount, confirming
        // the old value 1 before the edit.
        SetSettingsTextForTest(nullptr);
        EXPECT_EQ(GetSettingInt(L"Options", L"Language", 9), 1);
        // Larger than the whole file system.
        SetSettingString(L"Options", L"Notes", std::wstring(100000, L'x'));
        if (!mounted) {
            platform::FailAtomicWritesForTest(c.fault);
        }
        // SaveSettings fills problem with the target path and the system's message for the error.
        SettingsSaveProblem problem;
        EXPECT_FALSE(SaveSettings(&problem));
        platform::FailAtomicWritesForTest(0);
        EXPECT_EQ(problem.path, path);
        EXPECT_EQ(problem.reason, c.reason);
        EXPECT_EQ(folder.ReadBytes("mounted/Plakato.cfg"), old);
        // A single entry in the mount shows that no partly written file was left after the
        // failure.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(place),
                                std::filesystem::directory_iterator()),
                  1);
    }
    if (mounted) {
        // MNT_DETACH unmounts even while something still holds the mount.
        umount2(place.c_str(), MNT_DETACH);
    }
}

// An unreadable settings file stays as it is; the values of the run before
// that went to Plakato.cfg.new come back from there, and go there again.
TEST_F(Settings, AnUnreadableFileGivesWayToTheNewOne) {
    // A NUL in the middle: not a whole text.
    const std::string unreadable = "[Options]\nLanguage = 1\n\0\0more\n"s;
    folder.WriteBytes("Plakato.cfg", unreadable);
    folder.WriteBytes("Plakato.cfg.new",
                      "\xFF\xFE" + platform::EncodeUtf16Le(L"[Options]\r\nLanguage = 5\r\n"));
    EXPECT_TRUE(SettingsFileUnread());
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", 9), 5);
    SetSettingInt(L"Options", L"Language", 6);
    // Saving 6 leaves Plakato.cfg's bytes as they were; after the reload the lookup finds 6, so
    // the save went to the .new file.
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(folder.ReadBytes("Plakato.cfg"), unreadable);
    SetSettingsTextForTest(nullptr);
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", 9), 6);
    EXPECT_TRUE(SettingsFileUnread());

    // Without a readable new file the run starts from what could be read.
    std::filesystem::remove(folder.NativePath("Plakato.cfg.new"));
    // A directory under the .new name cannot be read as a file, so the run falls back to the main
    // file, whose readable part still gives Language 1.
    std::filesystem::create_directory(folder.NativePath("Plakato.cfg.new"));
    SetSettingsTextForTest(nullptr);
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", 9), 1);
}

}  // namespace
