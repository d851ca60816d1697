/*
 * Tests the tile button on an off-screen host: the hover colour derived from its face colour, how
 * the face, icon and caption look in the normal, hover and pushed states, where the icon goes for
 * centred, positive and negative offsets, and that a click reaches the owner. TileTest puts an 87
 * x 87 tile at (10, 10) in its owner and registers single-colour fake images. Find can therefore
 * locate each icon by its colour alone.
 */
#include "controls/tile.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/gfx/device_context.h"

namespace {

using platform::Rect;
using testing_controls::FakeImages;
using testing_controls::FindColor;
using testing_controls::Owner;

TEST(TileColor, HoverColourIsEachChannelPlusTenCapped) {
    struct Case {
        COLORREF color, hover;
    };
    // Each channel gains 10 and stops at 0xFF: 0xFF stays, 0xF5 + 10 is exactly 0xFF, and 0xF0
    // becomes 0xFA.
    const Case cases[] = {
        {0x2B2B2B, 0x353535}, {0xFFF5F0, 0xFFFFFA}, {0xF6F5F4, 0xFFFFFE}, {0x000000, 0x0A0A0A}};
    for (const Case& c : cases) {
        CTile tile;
        tile.SetColor(c.color);
        EXPECT_EQ(tile.m_color, c.color);
        EXPECT_EQ(tile.m_hoverColor, c.hover) << std::hex << c.color;
    }
    CTile fresh;  // defined before any SetColor
    EXPECT_EQ(fresh.m_color, 0x2B2B2Bu);
    EXPECT_EQ(fresh.m_hoverColor, 0x353535u);
}

class TileTest : public ::testing::Test {
  protected:
    TileTest() {
        owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 300, 200), {});
        tile.CreateChild(owner, 1010, Rect::from_size(10, 10, 87, 87), L"");
        tile.SetColor(0x3E19AE);
        images.Add(L"IDP_ICON", 20, 10, 0x00C000);
        images.Add(L"IDP_HOVER", 20, 10, 0xC00000);
    }
    // Searches only the tile's own area, given in owner coordinates, for `color` within
    // `tolerance`.
    Rect Find(COLORREF color, int tolerance = 0) {
        return FindColor(host, owner, {10, 10, 97, 97}, color, tolerance);
    }

    // The centred icon's top is (87 - this height) / 2 - 5, which centres the 10-high icon in the
    // space above one caption line.
    int LineHeight() {
        platform::DeviceContext dc = platform::DeviceContext::CreateMemory(1, 1);
        dc.SelectFont(tile.m_font);
        return dc.GetTextExtent(L"").height;
    }

    platform::OffscreenHost host{{1920, 1080}, 96};
    FakeImages images;
    Owner owner;
    CTile tile;
};

TEST_F(TileTest, FaceColourNormalHoverAndPushed) {
    tile.SetImages(L"IDP_ICON", nullptr);
    EXPECT_EQ(host.Pixel(owner, 10, 10), 0x3E19AEu);
    EXPECT_GE(owner.brushRequests, 1);  // asked, but the tile keeps its own colours
    host.MoveTo(owner, {50, 50});
    EXPECT_EQ(host.Pixel(owner, 10, 10), 0x4823B8u);  // 0x3E19AE plus 10 in each channel
    host.Press(owner, {50, 50});
    EXPECT_EQ(host.Pixel(owner, 10, 10), 0x2B2B2Bu);  // a 1-pixel border round the face
    EXPECT_EQ(host.Pixel(owner, 96, 96), 0x2B2B2Bu);
    EXPECT_EQ(host.Pixel(owner, 11, 11), 0x4823B8u);
    host.Release(owner, {50, 50});
}

TEST_F(TileTest, HoverIconKeepsTheFaceAndSwapsTheIcon) {
    tile.SetImages(L"IDP_ICON", L"IDP_HOVER");
    Rect normal = Find(0x00C000);
    host.MoveTo(owner, {50, 50});
    EXPECT_EQ(host.Pixel(owner, 10, 10), 0x3E19AEu);
    EXPECT_TRUE(Find(0x00C000).is_empty());
    EXPECT_EQ(Find(0xC00000), normal);
    host.Press(owner, {50, 50});  // with a hover icon the icon does not move
    EXPECT_EQ(Find(0xC00000), normal);
}

TEST_F(TileTest, IconPlacement) {
    struct Case {
        bool center;
        int iconX, iconY;
        std::wstring caption;
        Rect expected;  // in the tile
    };
    // Negative offsets count from the right and bottom edges: -10 puts the 20 x 10 icon's right
    // edge 10 pixels in, at x 87 - 10 - 20 = 57.
    const Case cases[] = {
        // x = 87/2 - 20/2 = 33; y = (87 - line height)/2 - 10/2
        {true, 0, 0, L"", Rect::from_size(33, (87 - LineHeight()) / 2 - 5, 20, 10)},
        {false, 5, 7, L"", Rect::from_size(5, 7, 20, 10)},
        {false, -10, -10, L"", Rect::from_size(87 - 10 - 20, 87 - 10 - 10, 20, 10)},
        {false, -1, -1, L"", Rect::from_size(87 - 1 - 20, 87 - 1 - 10, 20, 10)},
    };
    tile.SetImages(L"IDP_ICON", nullptr);
    for (const Case& c : cases) {
        tile.m_centerIcon = c.center;
        tile.m_iconX = c.iconX;
        tile.m_iconY = c.iconY;
        tile.SetText(c.caption);
        tile.Invalidate();
        EXPECT_EQ(Find(0x00C000), c.expected.translated(10, 10)) << c.iconX;
    }
    // Pushed without a hover icon: one pixel right and down.
    tile.m_centerIcon = false;
    tile.m_iconX = 5;
    tile.m_iconY = 7;
    tile.Invalidate();
    host.MoveTo(owner, {50, 50});
    host.Press(owner, {50, 50});
    // 5 + 10 + 1 = 16 and 7 + 10 + 1 = 18 add up the offset, the tile's place in the owner and the
    // one-pixel pushed shift.
    EXPECT_EQ(Find(0x00C000), Rect::from_size(16, 18, 20, 10));
}

TEST_F(TileTest, CaptionSitsAboveTheBottomAndMovesWhenPushed) {
    tile.m_textColor = 0x00FFFF;
    tile.SetText(L"Print");
    tile.Invalidate();
    Rect text = Find(0x00FFFF, 70);
    ASSERT_FALSE(text.is_empty());
    // The caption starts 6 to 8 pixels in from the tile's left edge and ends at least 6 pixels
    // above its bottom.
    EXPECT_GE(text.left, 10 + 6);
    EXPECT_LE(text.left, 10 + 6 + 2);
    EXPECT_LE(text.bottom, 10 + 87 - 6);
    host.MoveTo(owner, {50, 50});
    host.Press(owner, {50, 50});
    // Pushing moves the whole caption one pixel right and down.
    EXPECT_EQ(Find(0x00FFFF, 70), text.translated(1, 1));
}

TEST_F(TileTest, ClickReachesTheOwnerOnRelease) {
    // A press and release at the tile's middle is reported to the owner once, as the tile's id
    // 1010.
    host.Click(owner, {50, 50});
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0], 1010);
}

}  // namespace
