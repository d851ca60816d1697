// The translation files the build puts beside the program, read by the
// program's own language table.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "config/folders.h"
#include "config/language_table.h"
#include "platform/text/codecs.h"

namespace {

// The English texts the translations are made from: "NNNN=text" lines.
std::map<int, std::wstring> EnglishReference() {
    std::map<int, std::wstring> texts;
    // The path is fixed by the source-tree macro; if the file cannot be opened, the loop reads
    // nothing and the map stays empty, so the size check in the first test fails.
    std::ifstream in(PLAKATO_SOURCE_DIR "/tools/languages/English.txt");
    std::string line;
    while (std::getline(in, line)) {
        // A line counts only when index 4 is '=' and at least one character follows it; the first
        // four characters are read as the id. For example, "1003=Open" stores "Open" under 1003,
        // and shorter lines are skipped.
        if (line.size() > 5 && line[4] == '=') {
            texts[std::stoi(line.substr(0, 4))] = platform::FromUtf8(line.substr(5));
        }
    }
    return texts;
}

class ShippedLanguages : public testing::Test {
  protected:
    void SetUp() override {
        // Points the program folder at the build output so the language table finds the shipped
        // files there; TearDown empties it again so later tests do not inherit it.
        SetAppFolderForTest(platform::FromUtf8(PLAKATO_BIN_DIR));
        table.SetDefaultTexts();
    }
    void TearDown() override { SetAppFolderForTest(L""); }

    CLanguageTable table;
    // Filled again for each test, since every test gets its own fixture object.
    const std::map<int, std::wstring> english = EnglishReference();
};

TEST_F(ShippedLanguages, TheBuiltInEnglishTextsAreThoseTheyAreTranslatedFrom) {
    ASSERT_EQ(english.size(), 151u);
    int builtIn = 0;
    // Ids whose built-in text is empty are neither counted nor compared, so only texts the table
    // holds before any file is read are checked against the reference.
    for (int id : table.m_textIds) {
        const std::wstring text = table.GetText(id);
        if (text.empty()) {
            continue;  // a window caption, known once the window translates itself
        }
        ++builtIn;
        ASSERT_TRUE(english.count(id)) << id;
        EXPECT_EQ(text, english.at(id)) << id;
    }
    EXPECT_EQ(builtIn, 38);
}

TEST_F(ShippedLanguages, EveryLanguageHasEveryTextWithTheEnglishConversions) {
    // Index 0 is not loaded here. Each other index must be reported back by CurrentLanguage after
    // SetLanguage; otherwise its file was not read.
    for (int language = 1; language < kLanguageCount; ++language) {
        const std::string name = platform::ToUtf8(LanguageNames[static_cast<size_t>(language)]);
        table.SetLanguage(language);
        ASSERT_EQ(table.CurrentLanguage(), language) << name << ".lng was not read";
        for (const auto& [id, text] : english) {
            // find returns end() for an unknown id, so position equals size and the ASSERT_LT
            // stops the test before m_texts is indexed with it.
            const auto position =
                static_cast<size_t>(std::find(table.m_textIds.begin(), table.m_textIds.end(), id) -
                                    table.m_textIds.begin());
            ASSERT_LT(position, table.m_textIds.size()) << id;
            EXPECT_FALSE(table.m_texts[static_cast<size_t>(language)][position].empty())
                << name << " " << id;
        }
        // A translated format is used as it stands.
        EXPECT_EQ(table.GetFormatText(6001), table.GetText(6001)) << name;
        // For these ids, too, GetFormatText must give the translated text unchanged in every
        // language.
        for (int id : {7048, 4016, 4017, 4018}) {
            EXPECT_EQ(table.GetFormatText(id), table.GetText(id)) << name << " " << id;
        }
        // Differing from the reference shows that the language's own text replaced the built-in
        // one.
        EXPECT_NE(table.GetText(1003), english.at(1003)) << name;
        // The messages of our own are translated too.
        for (int id : {4014, 6009, 7048, 4015, 4016, 4017, 4018, 4019}) {
            EXPECT_NE(table.GetText(id), english.at(id)) << name << " " << id;
        }
    }
}

}  // namespace
