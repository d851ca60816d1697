#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <set>
#include <string>

#include "platform/gfx/font.h"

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

TEST(Font, MappedFamiliesAreInstalled) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    std::set<std::string> installed;
    for (int i = 0; i < count; ++i) {
        installed.insert(pango_font_family_get_name(families[i]));
    }
    g_free(families);
    for (const char* family : {"Open Sans", "Liberation Sans", "DejaVu Sans Mono"}) {
        EXPECT_TRUE(installed.count(family)) << family;
    }
}

}  // namespace
}  // namespace platform
