/*
 * Tests the vertical layout of the single-line edit field on an off-screen host. A field taller
 * than its line gets a centred text area, with bands above and below painted in the edit or
 * read-only colours. A field one line high or less uses its whole inside instead. Place sets a
 * font of a chosen line height, creates the field and then moves it, so the layout is also checked
 * after a move.
 */
#include "controls/v_edit.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/gfx/device_context.h"

namespace {

using platform::Rect;
using testing_controls::Owner;

// A face size whose "Ky" is `height` pixels high.
platform::Font FontOfLineHeight(int height) {
    // Tries face sizes from 4.0 to 39.9 points at 96 DPI and returns the first whose "Ky" measures
    // `height`; when none does, the test fails and a default font is returned.
    for (int tenths = 40; tenths < 400; ++tenths) {
        platform::Font font = platform::Font::FromPointSize(tenths, L"Segoe UI", 96);
        platform::DeviceContext dc = platform::DeviceContext::CreateMemory(1, 1);
        dc.SelectFont(font);
        Rect r;
        dc.DrawText(L"Ky", r, platform::kTextCalcRect);
        if (r.height() == height) {
            return font;
        }
    }
    ADD_FAILURE() << "no face size gives " << height;
    return {};
}

class VEditTest : public ::testing::Test {
  protected:
    VEditTest() { owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 300, 100), {}); }
    void Place(int height, int lineHeight) {
        edit.SetFont(FontOfLineHeight(lineHeight));
        edit.CreateChild(owner, 1021, Rect::from_size(10, 10, 231, height));
        edit.Move(Rect::from_size(10, 10, 232, height));
    }

    platform::OffscreenHost host{{1920, 1080}, 96};
    Owner owner;
    CVEdit edit;
};

TEST_F(VEditTest, FortyPixelFieldCentresItsLine) {
    Place(40, 16);
    // In a 232 x 40 field with a 2-pixel border and a 16-pixel line, the text area runs from y 10
    // to 30, and the bands sit at 2 to 12 and 28 to 38.
    EXPECT_EQ(edit.TextArea(), (Rect{2, 10, 230, 30}));
    EXPECT_EQ(edit.m_topMargin, (Rect{2, 2, 230, 12}));
    EXPECT_EQ(edit.m_bottomMargin, (Rect{2, 28, 230, 38}));
    // Working it out again (a font set anew, a move) gives the same frame.
    edit.SetFont(edit.GetFont());
    edit.Move(Rect::from_size(20, 10, 232, 40));
    EXPECT_EQ(edit.TextArea(), (Rect{2, 10, 230, 30}));
    EXPECT_EQ(edit.m_topMargin, (Rect{2, 2, 230, 12}));
}

TEST_F(VEditTest, BandsAreDarkerWhenReadOnly) {
    Place(40, 16);
    edit.SetColors(0x202020, 0xC8C8C8);
    edit.SetReadOnlyColors(0x606060, 0x8C8C8C);
    struct Case {
        bool readOnly;
        COLORREF band;
    };
    for (const Case& c : {Case{false, 0xC8C8C8}, Case{true, 0x8C8C8C}}) {
        edit.SetReadOnly(c.readOnly);
        // Rows 2 and 9 lie in the top band and 30 and 37 in the bottom one, all outside the text
        // area's 10 to 30.
        for (int y : {2, 9, 30, 37}) {
            EXPECT_EQ(host.Pixel(owner, 10 + 100, 10 + y), c.band) << y;
        }
    }
}

TEST_F(VEditTest, FieldOfOneLineOrLessIsNotCentred) {
    struct Case {
        int height, line;
    };
    for (const Case& c : {Case{20, 16}, Case{14, 16}}) {
        Place(c.height, c.line);
        // A field no taller than its line, even one shorter than it such as 14 for a 16-pixel
        // line, keeps its text area just inside the 2-pixel border on every side.
        EXPECT_EQ(edit.TextArea(), (Rect{2, 2, 230, c.height - 2})) << c.height;
        EXPECT_TRUE(edit.m_topMargin.is_empty());
        EXPECT_TRUE(edit.m_bottomMargin.is_empty());
        host.Render(owner);  // and paints without trouble
    }
}

}  // namespace
