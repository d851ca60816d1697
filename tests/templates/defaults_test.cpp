// The shipped definitions file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "config/language_table.h"
#include "platform/text/codecs.h"
#include "template_print.h"
#include "templates/cover_template.h"
#include "templates/image_helpers.h"
#include "templates/template_file.h"

namespace {

// Reads the shipped file from the source tree as raw bytes and decodes them as Latin-1; a file
// that cannot be opened gives an empty string, which SetUp rejects.
std::wstring DefaultsText() {
    std::ifstream in(PLAKATO_SOURCE_DIR "/resources/Defaults.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::DecodeLatin1(bytes);
}

class Defaults : public testing::Test {
  protected:
    void SetUp() override {
        text_ = DefaultsText();
        // The ASSERT ends SetUp before parsing when the file gave no text.
        ASSERT_FALSE(text_.empty());
        // Parses into the global TemplateList, which TearDown resets after each test.
        ReadTemplateText(text_, TemplateList);
    }
    void TearDown() override { TemplateList = CTemplateList(); }

    // Returns the index of the first template with exactly this name, or -1, the same kind of
    // index that AutoDetectTemplateForShape returns.
    int Find(const wchar_t* name) const {
        for (size_t i = 0; i < TemplateList.m_templates.size(); ++i) {
            if (TemplateList.m_templates[i].Name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::wstring text_;
};

TEST_F(Defaults, IsWhatTheWriterWritesAndReadsBackTheSame) {
    // The writer must reproduce the shipped text character for character, and reading and writing
    // it a second time must give the same templates, trailer and text again.
    const std::wstring written = TemplateFileText(TemplateList);
    EXPECT_EQ(written, text_);
    CTemplateList again;
    ReadTemplateText(written, again);
    EXPECT_EQ(again.m_templates, TemplateList.m_templates);
    EXPECT_EQ(again.m_trailer, TemplateList.m_trailer);
    EXPECT_EQ(TemplateFileText(again), written);
}

TEST_F(Defaults, TemplatesFitTheirSheetAndHaveTheirOwnNames) {
    std::set<std::wstring> names;
    std::set<int> ids;
    for (const CoverTemplate& t : TemplateList.m_templates) {
        // Names and translation ids must each be unique, and each id must map back to its
        // template's name in the language table.
        EXPECT_TRUE(names.insert(t.Name).second) << "twice: " << platform::ToUtf8(t.Name);
        EXPECT_TRUE(ids.insert(t.TranslationId).second) << t.TranslationId;
        EXPECT_EQ(GetText(t.TranslationId), t.Name);
        // Every width must be above zero, and sizes must stay within an A4 sheet in millimetres,
        // 210 x 297.
        EXPECT_GT(t.Width, 0);
        EXPECT_LE(t.Width, 210);
        EXPECT_LE(t.Height, 297);
        if (t.Tray) {
            // At the offsets of the default tray family G (131 x 254.3 mm).
            EXPECT_TRUE(t.Label);
            EXPECT_LE(t.X + t.Width, 131);
            EXPECT_LE(t.Y + t.Height, 254.3);
        }
        if (t.Label) {
            EXPECT_GT(t.HoleSize, 0);
            EXPECT_LT(t.HoleSize, t.Width);
        }
    }
    // The shipped file carries no calibration offset.
    EXPECT_EQ(TemplateList.m_calibrateX, 0);
    EXPECT_EQ(TemplateList.m_calibrateY, 0);
}

TEST_F(Defaults, LandscapeCoversTurnAndFindTheirTemplate) {
    struct Case {
        int width, height;  // the scan as it comes, in pixels
        const wchar_t* name;
    } cases[] = {
        {1200, 1200, L"CD Case Front"},
        {1510, 1180, L"CD Case Back Inlay"},
        {2400, 1200, L"CD Case Booklet (folded)"},
        {2730, 1830, L"DVD Case Cover"},
        {2750, 1500, L"Blu-ray Case Cover"},
    };
    for (const Case& c : cases) {
        // Landscape scans are turned upright before matching. The expected index is looked up by
        // name, so reordering the file does not break the test.
        int w = c.width, h = c.height;
        if (IsAutoRotateShape(w, h))
            std::swap(w, h);
        EXPECT_EQ(AutoDetectTemplateForShape(w, h), Find(c.name)) << platform::ToUtf8(c.name);
    }
}

}  // namespace
