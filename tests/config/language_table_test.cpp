#include "config/language_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "config/folders.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "platform/text/text_language.h"
#include "tests/platform/files/temp_folder.h"

namespace {

using namespace std::string_literals;
using testing_support::TempFolder;

// A WindowText that keeps its caption in memory and counts SetText calls, so a test can tell a
// caption left alone from one set again.
class FakeWindow : public platform::WindowText {
  public:
    explicit FakeWindow(std::wstring text) : text_(std::move(text)) {}
    std::wstring GetText() const override { return text_; }
    void SetText(std::wstring text) override {
        text_ = std::move(text);
        ++sets;
    }
    int sets = 0;

  private:
    std::wstring text_;
};

// The program placed in a folder of its own, with a "languages" folder.
class Languages : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(folder.NativePath("languages"));
        SetAppFolderForTest(folder.path());
        // Fills the English texts that every lookup below falls back to.
        table.SetDefaultTexts();
    }
    // The empty path returns GetAppFolder to the program's real folder, so later tests do not look
    // in this test's folder.
    void TearDown() override { SetAppFolderForTest(L""); }

    // Writes the bytes as given, without a byte order mark; the \xE4 line in TranslationFiles
    // shows such a file is read as Latin-1.
    void WriteLatin1(const std::string& language, const std::string& lines) {
        folder.WriteBytes("languages/" + language + ".lng", lines);
    }
    // A UTF-16LE byte order mark followed by little-endian code units marks the file as Unicode.
    void WriteUtf16(const std::string& language, const std::wstring& lines) {
        folder.WriteBytes("languages/" + language + ".lng",
                          "\xFF\xFE" + platform::EncodeUtf16Le(lines));
    }

    TempFolder folder;
    CLanguageTable table;
};

TEST(LanguageTables, TheTwentySevenLanguages) {
    struct Case {
        int index;
        const wchar_t* name;
        const wchar_t* native;
        const wchar_t* flag;
    };
    const Case cases[] = {
        {0, L"English", L"English", L"IDP_FLAG_USA"},
        {2, L"Spanish", L"Espa\u00F1ol", L"IDP_FLAG_SPAIN"},
        {9, L"Russian", L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", L"IDP_FLAG_RUSSIA"},
        {11, L"Estonian", L"Estonian", L"IDP_FLAG_ESTONIA"},
        {13, L"Portuguese (Brazil)", L"Portugu\u00EAs (Brazil)", L"IDP_FLAG_BRAZIL"},
        {15, L"Greek", L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", L"IDP_FLAG_GREECE"},
        {17, L"Czech", L"\u010Cesky", L"IDP_FLAG_CZECH"},
        {21, L"Chinese", L"\u4E2D\u570B", L"IDP_FLAG_CHINA"},
        {22, L"Japanese", L"\u5192\u967A", L"IDP_FLAG_JAPAN"},
        {24, L"Arabic", L"\u0627\u0644\u0639\u0631\u0628\u064A\u0629", L"IDP_FLAG_ARABIC"},
        {25, L"Vietnamese", L"ti\u1EBFng Vi\u1EC7t", L"IDP_FLAG_VIETNAM"},
        {26, L"Slovak", L"Slovensk\u00FD", L"IDP_FLAG_SLOVAKIA"},
    };
    for (const Case& c : cases) {
        // Only a sample of indices is checked by value; the loop below checks all kLanguageCount
        // entries for the flag prefix and distinct English names.
        EXPECT_STREQ(LanguageNames[c.index], c.name) << c.index;
        EXPECT_STREQ(LanguageNativeNames[c.index], c.native) << c.index;
        EXPECT_STREQ(LanguageFlagImages[c.index], c.flag) << c.index;
    }
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_EQ(std::wstring(LanguageFlagImages[i]).rfind(L"IDP_FLAG_", 0), 0u) << i;
        for (int j = 0; j < i; ++j) {
            EXPECT_STRNE(LanguageNames[i], LanguageNames[j]);
        }
    }
}

TEST(LanguageTables, TheRegisteredIds) {
    const CLanguageTable table;
    // 163 of the first list, then the messages of our own.
    ASSERT_EQ(table.m_textIds.size(), 171u);
    EXPECT_EQ(table.m_textIds.front(), 1500);
    EXPECT_EQ(table.m_textIds[7], 1000);
    EXPECT_EQ(table.m_textIds[162], 9036);
    EXPECT_EQ(table.m_textIds.back(), 4019);
    // These three ids are registered twice, so one translated line fills both places, as
    // TranslationFiles checks at index 152.
    for (int id : {9026, 9027, 9028}) {
        EXPECT_EQ(std::count(table.m_textIds.begin(), table.m_textIds.end(), id), 2) << id;
    }
    EXPECT_EQ(table.m_currentLanguage, 0);
    EXPECT_EQ(table.m_unknownText, L"???");
}

TEST_F(Languages, EnglishTexts) {
    struct Case {
        int id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1502, L"OK"},
        {1506, L"Loading..."},
        {6001, L"Batch Print: %d images selected"},
        {7035, L"<printer default>"},
        {7047,
         L"Are you sure? All values will be restored to the default values. This can't be "
         L"undone."},
        {4009, L"Unable to connect to the server."},
        {1000, L""},  // a caption not taken over yet
        {1234, L"???"},
        {0, L"???"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetText(c.id), c.text) << c.id;
    }
    table.SetDefaultText(9026, L"Jewel Case");
    EXPECT_EQ(table.GetText(9026), L"Jewel Case");
    table.SetDefaultText(1234, L"ignored");
    EXPECT_EQ(table.GetText(1234), L"???");
}

TEST_F(Languages, TranslationFiles) {
    // Each line tries one parsing rule: a leading blank is kept, a repeated id keeps its first
    // value, an id is found inside another line, \n, \t and \r escapes are decoded, trailing
    // blanks and a final escaped line end are trimmed, every & is dropped, and a line without "="
    // is skipped.
    WriteLatin1("German",
                "1502=Akzeptieren\r\n"
                "1503= Abbrechen\n"
                "1504=Ja\r\n"
                "1504=Nein\r\n"
                "1505=Nein 2000=Falsch\r\n"
                "2000=Richtig\r\n"
                "7038=Hoch\\n\r\n"
                "7039=Stan\\tdard \t \r\n"
                "7040=&Entwurf && mehr\r\n"
                "7036=Zeile\\r\\nzwei\r\n"
                "1012=Bild aus der Zwischenablage \xE4\r\n"
                "ignored line\r\n"
                "9026=Doppelt\r\n");
    // German is index 6; CurrentLanguage stays 6 only when its file was read, otherwise it falls
    // back to 0.
    table.SetLanguage(6);
    ASSERT_EQ(table.CurrentLanguage(), 6);
    struct Case {
        int id;
        std::wstring text;
    };
    const Case cases[] = {
        {1502, L"Akzeptieren"},
        {1503, L" Abbrechen"},
        {1504, L"Ja"},      // the first occurrence wins
        {2000, L"Falsch"},  // even inside another line
        {7038, L"Hoch"},    // an escaped line end at the end is trimmed
        {7039, L"Stan\tdard"},
        {7040, L"Entwurf  mehr"},
        {7036, L"Zeile\r\nzwei"},
        {1012, L"Bild aus der Zwischenablage \u00E4"},
        {9026, L"Doppelt"},
        {1506, L"Loading..."},  // not in the file: English
        {1234, L"???"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetText(c.id), c.text) << c.id;
    }
    // m_texts keeps one vector per language, aligned with m_textIds, so German has all 171 slots
    // even though the file gave only a few.
    const auto& german = table.m_texts[6];
    ASSERT_EQ(german.size(), 171u);
    EXPECT_EQ(german[152], L"Doppelt");  // the second place of 9026 is filled too
}

// A text runs to its line end, but no further than the longest text.
TEST(LanguageFiles, TextsEndAtTheLongestText) {
    // The cap counts characters as they stand in the file, before escapes are decoded: for "a\n"
    // plus L a's, the L raw characters are a, backslash, n and L-3 a's, which decode to a newline
    // and L-3 a's, one short of L.
    const std::wstring longest(kLongestLanguageText, L'a');
    struct Case {
        std::wstring fileText;
        std::wstring text;
    };
    const Case cases[] = {
        {L"1502=" + longest + L"\r\n1503=b\r\n", longest},
        {L"1502=" + longest + L"b\r\n1503=b\r\n", longest},
        {L"1502=" + longest + L"\\n\r\n", longest},  // the escape beyond it is not taken
        {L"1502=a\\n" + longest, L"a\n" + longest.substr(3)},
        {L"1502=" + longest.substr(1) + L" \r\n", longest.substr(1)},
    };
    for (const Case& c : cases) {
        // ParseLanguageFile gives one text per requested id, in the order of the ids, and an empty
        // text for an id it does not find.
        const std::vector<std::wstring> texts = ParseLanguageFile(c.fileText, {1502, 1503});
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], c.text) << c.fileText.size();
    }
}

// Where each "dddd=" first stands, also among other digits and in a pattern
// that overlaps another.
TEST(LanguageFiles, PatternsAmongDigits) {
    struct Case {
        std::wstring fileText;
        std::vector<std::wstring> texts;  // of 1502, 5021, 0015
    };
    const Case cases[] = {
        {L"91502=Neun\r\n", {L"Neun", L"", L""}},
        {L"15021=x 1502=y\r\n", {L"y", L"x 1502=y", L""}},
        {L"=0015=a=1502=b\r\n", {L"b", L"", L"a=1502=b"}},
        {L"1502\r\n=a 150=2 1502 =c\r\n", {L"", L"", L""}},
        {L"1502=", {L"", L"", L""}},
        {L"502=", {L"", L"", L""}},
        {L"", {L"", L"", L""}},
    };
    // Ids are matched as four digits and "=", so 15 is found as "0015="; a match may start inside
    // a longer number, as in "91502=", and a text runs on past other patterns to the line end, so
    // 5021 in "15021=x 1502=y" gets "x 1502=y".
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLanguageFile(c.fileText, {1502, 5021, 15}), c.texts) << c.fileText.size();
    }
}

// A file of one line of megabytes, as a translation without line ends
// gives: every text is read, none longer than the longest text.
TEST_F(Languages, AFileOfOneLongLine) {
    std::wstring line;
    for (int id : table.m_textIds) {
        line += platform::Format(L"%04d=Text %d ", id, id);
    }
    // size_t{2} << 20 adds 2,097,152 x's, so no text reaches a line end and each runs into the
    // entries after it until the cap.
    line += std::wstring(size_t{2} << 20, L'x');
    WriteUtf16("German", line);
    table.SetLanguage(6);
    ASSERT_EQ(table.CurrentLanguage(), 6);
    const auto& german = table.m_texts[6];
    ASSERT_EQ(german.size(), table.m_textIds.size());
    for (size_t i = 0; i < german.size(); ++i) {
        const int id = table.m_textIds[i];
        EXPECT_EQ(german[i].size(), kLongestLanguageText) << id;
        EXPECT_TRUE(german[i].starts_with(platform::Format(L"Text %d ", id))) << id;
    }
    const std::wstring last = platform::Format(L"Text %d ", table.m_textIds.back());
    // The last id has only x's after its own words, so its text is those words padded with x up to
    // the cap.
    EXPECT_EQ(german.back(), last + std::wstring(kLongestLanguageText - last.size(), L'x'));
}

TEST_F(Languages, UnicodeTranslationFiles) {
    WriteUtf16("Russian", L"1502=\u041E\u041A\n1503=\u041E\u0442\u043C\u0435\u043D\u0430\r\n");
    // The file name is the language's English name, blanks and parentheses included.
    WriteUtf16("Portuguese (Brazil)", L"1502=Aceitar\r\n");
    table.SetLanguage(9);
    EXPECT_EQ(table.GetText(1502), L"\u041E\u041A");
    EXPECT_EQ(table.GetText(1503), L"\u041E\u0442\u043C\u0435\u043D\u0430");
    table.SetLanguage(13);
    EXPECT_EQ(table.CurrentLanguage(), 13);
    EXPECT_EQ(table.GetText(1502), L"Aceitar");
}

TEST_F(Languages, FallingBackToEnglish) {
    WriteLatin1("German", "1502=Akzeptieren\r\n");
    table.SetLanguage(6);
    ASSERT_EQ(table.CurrentLanguage(), 6);
    // No file, or no language at all: English, and nothing breaks.
    for (int index : {3, -1, 27, 1000, -2147483647 - 1}) {
        table.SetLanguage(6);
        table.SetLanguage(index);
        EXPECT_EQ(table.CurrentLanguage(), 0) << index;
        EXPECT_EQ(table.GetText(1502), L"OK") << index;
    }
    // LoadLanguageFile returns false for 0 and for indices outside the table.
    EXPECT_FALSE(table.LoadLanguageFile(0));
    EXPECT_FALSE(table.LoadLanguageFile(27));
    EXPECT_FALSE(table.LoadLanguageFile(-5));
    // A language read once is read again, completely, when chosen again.
    WriteLatin1("German", "1503=Abbrechen\r\n");
    table.SetLanguage(6);
    // 1502 is missing from the new file, so it reverts to English rather than keeping the old
    // German text.
    EXPECT_EQ(table.GetText(1502), L"OK");
    EXPECT_EQ(table.GetText(1503), L"Abbrechen");
}

// Drawing learns the chosen language's tag, for its script's faces; a
// language that could not be read is English there too.
TEST_F(Languages, TheTextLanguageFollowsTheChosenLanguage) {
    WriteUtf16("Japanese", L"1502=OK\r\n");
    WriteUtf16("Chinese", L"1502=OK\r\n");
    WriteUtf16("Arabic", L"1502=OK\r\n");
    WriteUtf16("Vietnamese", L"1502=OK\r\n");
    WriteLatin1("German", "1502=OK\r\n");
    struct Case {
        int index;
        const char* tag;
    };
    const Case cases[] = {
        {22, "ja"}, {21, "zh-CN"}, {24, "ar"}, {25, "vi"},
        {6, "de"},  {0, "en"},     {3, "en"},  {-1, "en"},
    };
    for (const Case& c : cases) {
        // Starting from Arabic each time shows the tag is set by the chosen index, not left over
        // from the case before.
        table.SetLanguage(24);
        table.SetLanguage(c.index);
        // 3 has no file and -1 is out of range, so both give "en" like English itself.
        EXPECT_EQ(platform::TextLanguage(), c.tag) << c.index;
    }
    std::vector<std::string> tags(LanguageTags.begin(), LanguageTags.end());
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(std::adjacent_find(tags.begin(), tags.end()), tags.end()) << "a tag twice";
}

TEST_F(Languages, WindowTexts) {
    WriteLatin1("German", "1001=Drucken\r\n");
    table.SetLanguage(6);
    FakeWindow print(L"Print");
    table.SetWindowTextById(print, 1001);
    EXPECT_EQ(print.GetText(), L"Drucken");
    table.SetLanguage(0);
    EXPECT_EQ(table.GetText(1001), L"Print");
    table.SetWindowTextById(print, 1001);
    EXPECT_EQ(print.GetText(), L"Print");

    FakeWindow unregistered(L"Mine");
    // An unregistered id leaves the caption alone, and sets staying 0 shows SetText was not called
    // at all.
    table.SetWindowTextById(unregistered, 1234);
    EXPECT_EQ(unregistered.GetText(), L"Mine");
    EXPECT_EQ(unregistered.sets, 0);

    FakeWindow empty(L"");
    // 1002 has an empty English text, and the window is left untouched rather than blanked.
    table.SetWindowTextById(empty, 1002);
    EXPECT_EQ(empty.sets, 0);
    EXPECT_EQ(table.GetText(1002), L"");

    FakeWindow ok(L"Okay");  // a built-in English text wins over the caption
    table.SetWindowTextById(ok, 1502);
    EXPECT_EQ(ok.GetText(), L"OK");
}

TEST_F(Languages, TranslatedFormatsMustAskForTheSameArguments) {
    struct Case {
        std::string line;
        std::wstring formatted;
    };
    const Case cases[] = {
        {"6001=Stapeldruck: %d Bilder", L"Stapeldruck: 3 Bilder"},
        {"6001=%s Bilder", L"Batch Print: 3 images selected"},
        {"6001=%d %n", L"Batch Print: 3 images selected"},
        {"6001=Stapeldruck", L"Batch Print: 3 images selected"},
        {"1502=x", L"Batch Print: 3 images selected"},  // no translation at all
    };
    for (const Case& c : cases) {
        WriteLatin1("German", c.line + "\r\n");
        table.SetLanguage(6);
        // GetFormatText keeps a translation only when it asks for the same conversions as the
        // English format; %s, an extra %n or no %d at all give the English format, so formatting
        // with 3 stays well-defined.
        EXPECT_EQ(platform::Format(table.GetFormatText(6001), 3), c.formatted) << c.line;
    }
    EXPECT_EQ(table.GetFormatText(1234), L"???");
}

TEST_F(Languages, ReadingWhileTheLanguageChanges) {
    WriteUtf16("German", L"1502=Akzeptieren\r\n6001=%d Bilder\r\n");
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    // While the main thread switches 300 times, the reader must see only one whole language or the
    // other for both lookups.
    std::thread reader([&] {
        while (!done) {
            const std::wstring ok = table.GetText(1502);
            const std::wstring format = table.GetFormatText(6001);
            if ((ok != L"OK" && ok != L"Akzeptieren") ||
                (format != L"%d Bilder" && format != L"Batch Print: %d images selected")) {
                ++bad;
            }
        }
    });
    for (int i = 0; i < 300; ++i) {
        table.SetLanguage(i % 2 == 0 ? 6 : 0);
        // The English default of 1001 is rewritten during the switches as well, so writes to the
        // defaults race with the reads too.
        table.SetDefaultText(1001, i % 2 == 0 ? L"Print" : L"Print now");
    }
    done = true;
    reader.join();
    EXPECT_EQ(bad, 0);
}

TEST_F(Languages, TheProgramWideTable) {
    // The free functions use the program-wide LanguageTable, which needs its defaults filled like
    // any other table.
    SetDefaultTexts();
    LanguageTable.SetLanguage(0);
    EXPECT_EQ(GetText(1504), L"Yes");
    EXPECT_EQ(GetFormatText(6001), L"Batch Print: %d images selected");
    FakeWindow window(L"Settings");
    SetWindowTextById(window, 1003);
    EXPECT_EQ(GetText(1003), L"Settings");
}

}  // namespace
