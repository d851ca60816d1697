#include "controls/radio_button.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/gfx/device_context.h"

namespace {

using platform::Rect;
using testing_controls::FindColor;
using testing_controls::Near;
using testing_controls::Owner;

class RadioButtonTest : public ::testing::Test {
  protected:
    RadioButtonTest() {
        owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 400, 100), {});
        radio.CreateChild(owner, 1040, Rect::from_size(10, 10, 200, 30), L"Same template");
    }
    // In the button's client coordinates.
    COLORREF At(int x, int y) { return host.Pixel(owner, 10 + x, 10 + y); }

    platform::OffscreenHost host{{1920, 1080}, 96};
    Owner owner;
    CModernUIRadioButton radio;
};

TEST_F(RadioButtonTest, CircleAndDot) {
    // The 20 x 20 circle at (0, 5): its middle is the fill, or the dot.
    radio.Invalidate();
    EXPECT_TRUE(Near(At(10, 15), 0xC8C8C8, 2));
    EXPECT_TRUE(Near(At(4, 15), 0xC8C8C8, 2));
    EXPECT_EQ(At(0, 5), 0x2B2B2Bu);  // outside the circle
    EXPECT_EQ(At(10, 3), 0x2B2B2Bu);
    EXPECT_EQ(At(10, 26), 0x2B2B2Bu);
    radio.m_selected = true;
    radio.Invalidate();
    EXPECT_TRUE(Near(At(10, 15), 0x606060, 2));
    EXPECT_TRUE(Near(At(3, 15), 0xC8C8C8, 2));  // the ring stays
    // The edge is smoothed: somewhere on it lies a colour between the two.
    bool blended = false;
    for (int x = 0; x < 5 && !blended; ++x) {
        COLORREF c = At(x, 15);
        blended = !Near(c, 0x2B2B2B, 8) && !Near(c, 0xC8C8C8, 8) && !Near(c, 0x000000, 8);
    }
    EXPECT_TRUE(blended);
}

TEST_F(RadioButtonTest, TextEndsBeforeTheRightEdgeAboveTheCentre) {
    radio.m_textColor = 0x00FFFF;  // apart from the circle's greys
    radio.Invalidate();
    Rect shortText = FindColor(host, owner, {10, 10, 210, 40}, 0x00FFFF, 60).translated(-10, -10);
    EXPECT_GE(shortText.left, 28);
    EXPECT_LE(shortText.left, 30);
    radio.SetText(L"A rather long caption that does not fit at all");
    radio.Invalidate();
    Rect text = FindColor(host, owner, {10, 10, 210, 40}, 0x00FFFF, 60).translated(-10, -10);
    EXPECT_LE(text.right, 200 - 28);
    EXPECT_GT(text.right, 200 - 28 - 15);  // cut with an ellipsis near the end
    // The same text in the check box's place sits 2 pixels lower.
    platform::DeviceContext dc = platform::DeviceContext::CreateMemory(200, 30);
    dc.FillSolidRect({0, 0, 200, 30}, 0);
    dc.SelectFont(radio.m_font);
    dc.SetTextColor(0x00FFFF);
    dc.SetBkMode(platform::BackgroundMode::Transparent);
    int cy = dc.GetTextExtent(radio.Text()).height;
    Rect centred{28, (30 - cy) / 2, 200 - 28, 30};
    dc.DrawText(radio.Text(), centred, platform::kTextEndEllipsis);
    int top = 30;
    auto bitmap = dc.Bitmap();
    for (int y = 0; y < 30 && top == 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (Near(bitmap->PixelAt(x, y), 0x00FFFF, 60)) {
                top = y;
                break;
            }
        }
    }
    EXPECT_EQ(text.top, top - 2);
}

TEST_F(RadioButtonTest, PressChangesNothingButTheOwnerHearsTheClick) {
    host.Click(owner, {20, 25});
    EXPECT_FALSE(radio.m_selected);
    EXPECT_EQ(owner.clicks, std::vector<int>{1040});
    EXPECT_TRUE(Near(At(10, 15), 0xC8C8C8, 2));
}

// Space held down clicks it once, as one press does; each new press again.
TEST_F(RadioButtonTest, AHeldSpaceClicksItOnce) {
    radio.SetFocus();
    for (int press = 0; press < 5; ++press) {
        host.KeyDown(owner, platform::kKeySpace, 0, L' ');
    }
    host.KeyUp(platform::kKeySpace);
    EXPECT_EQ(owner.clicks, std::vector<int>{1040});
    host.Key(owner, platform::kKeySpace, 0, L' ');
    EXPECT_EQ(owner.clicks, (std::vector<int>{1040, 1040}));
}

}  // namespace
