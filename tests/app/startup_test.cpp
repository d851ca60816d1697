/*
 * Tests how the program starts up: mapping a locale name to a shipped language number, picking the
 * messages locale from the environment, falling back to English for unknown locales, and choosing
 * and reading template files. The Environment fixture unsets the four locale variables before and
 * after each test, and resets the settings text and the current language, so no test sees state
 * left by another.
 */
#include "app/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "config/settings.h"
#include "templates/cover_template.h"
#include "tests/platform/files/temp_folder.h"

namespace {

using testing_support::TempFolder;

TEST(LanguageCodesTable, LocaleNamesToLanguageNumbers) {
    struct Case {
        const char* locale;
        int number;
    };
    // Region, encoding and modifier are dropped before lookup: "pt_BR" and "pt_PT" both give 10
    // and "fr_FR@euro" gives 5, while an unshipped language, "C" and the empty string give -1.
    const Case cases[] = {
        {"en_US.UTF-8", 0},
        {"de_DE.UTF-8", 6},
        {"pt_BR.UTF-8", 10},
        {"pt_PT", 10},
        {"nb_NO.UTF-8", 14},
        {"sk", 26},
        {"ko_KR.UTF-8", -1},
        {"C", -1},
        {"", -1},
        {"fr_FR@euro", 5},
        {"zh_CN.GB2312", 21},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageNumberOfCode(PrimaryLanguageOfLocale(c.locale)), c.number) << c.locale;
    }
}

class Environment : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kNames) {
            unsetenv(name);
        }
    }
    void TearDown() override {
        // Unsetting again undoes any setenv the test made; the language goes back to 0 because
        // ChooseLanguage changes the global table.
        SetUp();
        SetSettingsTextForTest(nullptr);
        LanguageTable.SetLanguage(0);
    }
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
};

// Each step sets a variable that outranks the earlier ones: LANG, then LC_MESSAGES, then LC_ALL,
// then LANGUAGE, whose list "sv:en" yields only its first entry. The last step shows LC_ALL set to
// "C" wins even over LANGUAGE.
TEST_F(Environment, LocaleVariablesInTheirOrder) {
    EXPECT_EQ(UserMessagesLocale(), "");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(UserMessagesLocale(), "de_DE.UTF-8");
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(UserMessagesLocale(), "fr_FR.UTF-8");
    setenv("LC_ALL", "it_IT.UTF-8", 1);
    EXPECT_EQ(UserMessagesLocale(), "it_IT.UTF-8");
    setenv("LANGUAGE", "sv:en", 1);
    EXPECT_EQ(UserMessagesLocale(), "sv");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(UserMessagesLocale(), "C");
}

TEST_F(Environment, UnknownSystemLanguageIsEnglishAndWrittenAsZero) {
    std::wstring text;
    SetSettingsTextForTest(&text);
    setenv("LANG", "ko_KR.UTF-8", 1);
    ChooseLanguage();
    EXPECT_EQ(LanguageTable.CurrentLanguage(), 0);
    ReadOptionValues();
    WriteOptionValues();
    // The -1 default would show if nothing were written; reading 0 proves English was stored
    // explicitly.
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", -1), 0);
}

TEST(TemplateFileChoice, CandidatesInOrder) {
    using List = std::vector<std::wstring>;
    // With the flag true, the copy under Documents/Plakato comes first, then the program folder's
    // Plakato.dat and Defaults.dat; with it false, only the program folder's two files are listed.
    EXPECT_EQ(TemplateFileCandidates(true, L"/home/u/Documents", L"/opt/plakato"),
              (List{L"/home/u/Documents/Plakato/Plakato.dat", L"/opt/plakato/Plakato.dat",
                    L"/opt/plakato/Defaults.dat"}));
    EXPECT_EQ(TemplateFileCandidates(false, L"/home/u/Documents", L"/build/bin"),
              (List{L"/build/bin/Plakato.dat", L"/build/bin/Defaults.dat"}));
}

TEST(TemplateFileChoice, FirstReadableFileOnly) {
    TempFolder folder;
    folder.WriteBytes("Plakato.dat", "[User Copy]\r\nSIZE = 50, 60\r\n");
    folder.WriteBytes("Defaults.dat", "[Shipped]\r\nSIZE = 10, 20\r\n");
    TemplateList = CTemplateList();
    // missing.dat cannot be read, so Plakato.dat is the first readable file and Defaults.dat is
    // never read, which is why only "User Copy" appears.
    ASSERT_TRUE(ReadFirstTemplateFile(
        {folder.Path("missing.dat"), folder.Path("Plakato.dat"), folder.Path("Defaults.dat")}));
    ASSERT_EQ(TemplateList.m_templates.size(), 1u);
    EXPECT_EQ(TemplateList.m_templates[0].Name, L"User Copy");

    TemplateList = CTemplateList();
    // TemplateList is reset first, so the empty check shows the failed call added nothing.
    EXPECT_FALSE(ReadFirstTemplateFile({folder.Path("missing.dat")}));
    EXPECT_TRUE(TemplateList.m_templates.empty());
}

}  // namespace
