#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <set>
#include <string>

#include "platform/gfx/device_context.h"
#include "platform/gfx/font.h"
#include "platform/text/text_language.h"

namespace platform {
namespace {

// Segoe UI's stand-in is made at 93 per cent.
TEST(Font, SizesInTenthsOfAPointBecomePixels) {
    struct Case {
        int tenths, dpi, pixels;
    };
    const Case cases[] = {
        {80, 96, 10}, {120, 96, 15}, {220, 96, 27}, {100, 96, 12}, {120, 144, 22}, {0, 96, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Font::FromPointSize(c.tenths, L"Segoe UI", c.dpi).pixel_height(), c.pixels)
            << c.tenths << " at " << c.dpi;
    }
}

TEST(Font, ScreenDpiIsSettable) {
    const int before = ScreenDpi();
    SetScreenDpi(120);
    EXPECT_EQ(Font::FromPointSize(120, L"Segoe UI").pixel_height(), 19);
    SetScreenDpi(before);
    EXPECT_EQ(Font::FromPointSize(120, L"Segoe UI").pixel_height(),
              Font::FromPointSize(120, L"Segoe UI", before).pixel_height());
}

TEST(Font, WindowsFacesMapToInstalledOnes) {
    struct Case {
        const wchar_t* face;
        std::string family;
        int weight;
        int pixels;  // of 12 points at 96 dots per inch: 16 for the face itself
    };
    // A wider stand-in is made smaller, so that a text takes the face's room.
    const Case cases[] = {
        {L"Segoe UI", "Open Sans", 400, 15},
        {L"Segoe UI Light", "Open Sans", 300, 15},
        {L"segoe ui light", "Open Sans", 300, 15},
        {L"MS Shell Dlg", "Liberation Sans", 400, 16},
        {L"Courier New", "DejaVu Sans Mono", 400, 12},
        {L"Liberation Serif", "Liberation Serif", 400, 16},
    };
    for (const Case& c : cases) {
        const Font f = Font::FromPointSize(120, c.face, 96);
        EXPECT_EQ(f.family(), c.family);
        EXPECT_EQ(f.weight(), c.weight);
        EXPECT_EQ(f.pixel_height(), c.pixels) << c.family;
    }
    EXPECT_EQ(Font().family(), "Liberation Sans");
    EXPECT_EQ(Font().pixel_height(), Font::FromPointSize(80, L"MS Shell Dlg").pixel_height());
}

// The text language's tag (its first part, in any case) chooses the face
// for its script; other languages leave the letters to fontconfig.
TEST(Font, TheTextLanguageAddsTheFaceOfItsScript) {
    struct Case {
        const char* tag;
        std::vector<std::string> families;
    };
    const Case cases[] = {
        {"", {"Liberation Sans"}},
        {"en", {"Liberation Sans"}},
        {"de", {"Liberation Sans"}},
        {"ja", {"Liberation Sans", "BIZ UDPGothic"}},
        {"JA", {"Liberation Sans", "BIZ UDPGothic"}},
        {"zh-CN", {"Liberation Sans", "AR PL UMing CN"}},
        {"zh", {"Liberation Sans", "AR PL UMing CN"}},
        {"ar", {"Liberation Sans", "FreeSerif"}},
        {"vi", {"Liberation Sans", "Arimo"}},
        {"jav", {"Liberation Sans"}},
        {"j", {"Liberation Sans"}},
        {"-ja", {"Liberation Sans"}},
    };
    for (const Case& c : cases) {
        SetTextLanguage(c.tag);
        EXPECT_EQ(Font().families(), c.families) << c.tag;
    }
    SetTextLanguage("ja");
    EXPECT_EQ(Font::FromPointSize(90, L"Segoe UI").families(),
              (std::vector<std::string>{"Open Sans", "BIZ UDPGothic"}));
    SetTextLanguage("");
}

// The windows were laid out for the stand-ins' lines: a text of each
// script's language, drawn with that language's faces, needs no taller a
// line than the stand-in's own, in the dialog font and in the sizes of our
// controls.
TEST(Font, ScriptFacesKeepTheLinesOfTheStandIns) {
    struct Case {
        const char* tag;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"ja", L"\u540D\u524D: \u30D7\u30EA\u30F3\u30BF\u30FC\u306E\u7528\u7D19"},
        {"zh-CN", L"\u540D\u79F0: \u6253\u5370\u673A\u7EB8\u5F20\u6765\u6E90"},
        {"ar", L"\u0627\u0644\u0643\u0639\u0628 \u0627\u0644\u0623\u0635\u0644\u064A:"},
        {"vi", L"\u0110\u1ED9 r\u1ED9ng g\u00E1y g\u1ED1c: Th\u00EAm \u0111\u01B0\u1EDDng"},
    };
    DeviceContext dc = DeviceContext::CreateMemory(1, 1);
    for (const Case& c : cases) {
        for (const auto& [tenths, face] :
             {std::pair{80, L"MS Shell Dlg"}, std::pair{90, L"Segoe UI"},
              std::pair{120, L"Segoe UI"}, std::pair{220, L"Segoe UI Light"}}) {
            const Font font = Font::FromPointSize(tenths, face, 96);
            SetTextLanguage("en");
            dc.SelectFont(font);
            const int standIn = dc.GetTextExtent(L"Name: Hole Size").height;
            SetTextLanguage(c.tag);
            dc.SelectFont(font);
            EXPECT_LE(dc.GetTextExtent(c.text).height, standIn) << c.tag << " " << tenths;
        }
    }
    SetTextLanguage("");
}

TEST(Font, MappedFamiliesAreInstalled) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    std::set<std::string> installed;
    for (int i = 0; i < count; ++i) {
        installed.insert(pango_font_family_get_name(families[i]));
    }
    g_free(families);
    for (const char* family : {"Open Sans", "Liberation Sans", "DejaVu Sans Mono", "Arimo",
                               "BIZ UDPGothic", "AR PL UMing CN", "FreeSerif"}) {
        EXPECT_TRUE(installed.count(family)) << family;
    }
}

}  // namespace
}  // namespace platform
