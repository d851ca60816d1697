/*
 * Tests an owner-drawn button's fill colour for each state, its hover tracking through pointer
 * capture, when it sends a click, and how it scales icons. The button is 80 x 40 at (20, 20) in a
 * 200 x 100 owner. Hover begins on a move inside, which takes the capture, and ends on the first
 * move outside or when another window takes the capture. Pictures come from the fixture's fake
 * images.
 */
#include "controls/modern_ui_button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/owner_drawn.h"
#include "fixtures.h"

namespace {

using platform::Rect;
using testing_controls::FakeImages;
using testing_controls::Owner;

class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest() {
        owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 200, 100), {});
        button.CreateChild(owner, 1023, Rect::from_size(20, 20, 80, 40), L"");
    }
    // Samples just inside the button's top-left corner, where only the fill is painted.
    COLORREF Fill() { return host.Pixel(owner, 21, 21); }

    platform::OffscreenHost host{{1920, 1080}, 96};
    FakeImages images;
    Owner owner;
    CModernUIButton button;
};

TEST_F(ButtonTest, FillFollowsPressHoverAndAccent) {
    struct Case {
        bool accent, hover, pressed;
        COLORREF fill;
    };
    // Pressed wins over everything, giving 0x696969. Hover gives 0x5F5F5F, or 0x0000FF on an
    // accent button. Otherwise the fill is 0x555555, or the accent colour on an accent button.
    const Case cases[] = {
        {false, false, false, 0x555555}, {false, true, false, 0x5F5F5F},
        {false, false, true, 0x696969},  {false, true, true, 0x696969},
        {true, false, false, 0x123456},  {true, true, false, 0x0000FF},
        {true, true, true, 0x696969},
    };
    button.m_accentColor = 0x123456;
    for (const Case& c : cases) {
        button.m_accent = c.accent;
        if (c.hover) {
            host.MoveTo(owner, {50, 40});
        }
        if (c.pressed) {
            host.Press(owner, {50, 40});
        }
        button.Invalidate();
        EXPECT_EQ(Fill(), c.fill) << c.accent << c.hover << c.pressed;
        if (c.pressed) {
            host.Release(owner, {50, 40});
        }
        host.MoveTo(owner, {150, 90});  // the first move outside ends the hover
        host.MoveTo(owner, {150, 90});
        EXPECT_FALSE(button.m_hover);
    }
}

TEST_F(ButtonTest, HoverHoldsTheCaptureUntilTheFirstMoveOutside) {
    host.MoveTo(owner, {50, 40});
    EXPECT_EQ(host.CurrentCursor(), platform::Cursor::Hand);
    EXPECT_TRUE(button.m_hover);
    EXPECT_TRUE(button.m_tracking);
    EXPECT_TRUE(button.HasCapture());
    // The right edge is exclusive, so x 99 is still inside and x 100 is the first point outside.
    host.MoveTo(owner, {99, 59});  // still inside
    EXPECT_TRUE(button.HasCapture());
    host.MoveTo(owner, {100, 59});
    EXPECT_FALSE(button.m_hover);
    EXPECT_FALSE(button.m_tracking);
    EXPECT_FALSE(button.HasCapture());
    EXPECT_EQ(Fill(), 0x555555u);
}

TEST_F(ButtonTest, HoverEndsWhenAnotherWindowTakesTheCapture) {
    host.MoveTo(owner, {50, 40});
    ASSERT_TRUE(button.m_hover);
    platform::Window other;
    other.CreateChild(owner, 5, Rect::from_size(150, 0, 10, 10));
    other.SetCapture();
    EXPECT_FALSE(button.m_hover);
    EXPECT_FALSE(button.m_tracking);
    EXPECT_EQ(Fill(), 0x555555u);
    other.ReleaseCapture();
    // Once the other window releases the capture, a move inside starts hover tracking again.
    host.MoveTo(owner, {50, 40});  // and it starts again
    EXPECT_TRUE(button.HasCapture());
}

TEST_F(ButtonTest, ClickOnlyOnReleaseInside) {
    host.MoveTo(owner, {50, 40});
    host.Press(owner, {50, 40});
    EXPECT_TRUE(owner.clicks.empty());
    host.Release(owner, {50, 40});
    EXPECT_THAT(owner.clicks, ::testing::ElementsAre(1023));
    owner.clicks.clear();
    host.MoveTo(owner, {50, 40});
    host.Press(owner, {50, 40});
    // A release outside the button, after a press inside, sends no click.
    host.MoveTo(owner, {150, 90});
    host.Release(owner, {150, 90});
    EXPECT_TRUE(owner.clicks.empty());
}

TEST_F(ButtonTest, IconsAreScaledToTheWidthAndSwappedUnderThePointer) {
    images.Add(L"IDP_DARK_CLOSE", 8, 4, 0x00C000);
    images.Add(L"IDP_DARK_CLOSE_HOVER", 16, 16, 0xC00000);
    // The normal icon is drawn at 9 times its 8 x 4 size, and the hover icon is drawn at that same
    // size instead of its own 16 x 16.
    button.SetCloseImages();
    button.m_normalColor = 0x2B2B2B;
    button.Invalidate();
    // (80 - 8) / 8 = 9: 72 x 36 at (4, 4) in the button.
    EXPECT_EQ(testing_controls::FindColor(host, owner, {20, 20, 100, 60}, 0x00C000),
              Rect::from_size(24, 24, 72, 36));
    host.MoveTo(owner, {50, 40});
    // The hover icon takes the normal icon's size.
    EXPECT_EQ(testing_controls::FindColor(host, owner, {20, 20, 100, 60}, 0xC00000),
              Rect::from_size(24, 24, 72, 36));
}

TEST_F(ButtonTest, WithoutIconsOnlyFillAndCaption) {
    button.SetText(L"OK");
    button.m_hover = true;
    button.Invalidate();
    EXPECT_EQ(Fill(), 0x5F5F5Fu);
    Rect text = testing_controls::FindColor(host, owner, {20, 20, 100, 60}, 0xF0F0F0, 70);
    EXPECT_FALSE(text.is_empty());
    // The caption is centred on the button's midpoint, 20 + 80 / 2 = 60.
    EXPECT_NEAR((text.left + text.right) / 2.0, 60, 2);  // centred
    // A hover icon alone is sized by itself, never by the missing normal icon.
    images.Add(L"IDP_DARK_CLOSE_HOVER", 16, 8, 0xC00000);
    LoadResourceImage(button.m_hoverImage, L"IDP_DARK_CLOSE_HOVER");
    button.Invalidate();
    EXPECT_EQ(testing_controls::FindColor(host, owner, {20, 20, 100, 60}, 0xC00000),
              Rect::from_size(24, 24, 72, 36));
}

TEST(ResourceImageRule, PrefixDecidesTheTypeWithRegardToCase) {
    FakeImages images;
    images.Add(L"IDP_DARK_CLOSE", 2, 2, 0xFFFFFF);
    images.Add(L"idp_DARK_CLOSE", 2, 2, 0xFFFFFF);
    images.Add(L"OTHER", 2, 2, 0xFFFFFF);
    struct Case {
        const wchar_t* name;
        bool loads;
    };
    // Only names with the upper-case "IDP_" prefix load, even when a picture exists under another
    // name. A null or empty name fails, and a failed load leaves the image without pixels.
    const Case cases[] = {{L"IDP_DARK_CLOSE", true}, {L"idp_DARK_CLOSE", false}, {L"OTHER", false},
                          {L"IDJ_MISSING", false},   {nullptr, false},           {L"", false}};
    for (const Case& c : cases) {
        CxImage image;
        EXPECT_EQ(LoadResourceImage(image, c.name), c.loads) << (c.name ? "name" : "null");
        EXPECT_EQ(ImageHasPixels(image), c.loads);
    }
}

}  // namespace
