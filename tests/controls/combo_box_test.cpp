/*
 * Tests CModernUIComboBox drawn into an offscreen host, together with its drop-down CModernUIPopup
 * list. Solid-colour fake pictures stand in for the dark, hovered and light arrows, so FindColor
 * can tell which arrow is painted and where. At and Find work in the combo's client coordinates,
 * offset by its position (20,30) in the owner. Opening the list runs the popup modally, so each
 * test first queues the popup's actions with ScriptModal and then presses the combo. The choice
 * reaches the owner as posted commands that arrive only once RunUntilIdle drains them.
 */
#include "controls/combo_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/popup.h"
#include "controls/scale.h"
#include "fixtures.h"
#include "platform/ui/loop.h"

namespace {

using platform::Rect;
using ::testing::ElementsAre;
using ::testing::Pair;
using testing_controls::FakeImages;
using testing_controls::FindColor;
using testing_controls::Owner;

constexpr COLORREF kDarkArrow = 0x00C000;
constexpr COLORREF kHoverArrow = 0xC00000;
constexpr COLORREF kLightArrow = 0x0000C0;

class ComboBoxTest : public ::testing::Test {
  protected:
    ComboBoxTest() {
        // Fixes the display scale before the combo is made, since another test changes it.
        SetDisplayScale(96);
        images.Add(L"IDP_DARK_ARROW_DOWN", 10, 6, kDarkArrow);
        images.Add(L"IDP_DARK_ARROW_DOWN_HILIGHTED", 10, 6, kHoverArrow);
        images.Add(L"IDP_WIN8_ARROW_COMBO_BLACK", 10, 6, kLightArrow);
        combo = std::make_unique<CModernUIComboBox>();
        owner.CreateTopLevel(nullptr, Rect::from_size(100, 500, 400, 200), {});
        combo->CreateChild(owner, 1003, Rect::from_size(20, 30, 200, 32));
        // Five items, so valid indexes run from 0 to 4.
        combo->m_items = {L"First", L"Second", L"Third", L"Fourth", L"Fifth"};
    }
    // In the combo box's client coordinates.
    COLORREF At(int x, int y) { return host.Pixel(owner, 20 + x, 30 + y); }
    Rect Find(COLORREF color, int tolerance = 0) {
        return FindColor(host, owner, {20, 30, 220, 62}, color, tolerance).translated(-20, -30);
    }

    platform::OffscreenHost host{{1920, 1080}, 96};
    FakeImages images;
    Owner owner;
    std::unique_ptr<CModernUIComboBox> combo;
};

TEST_F(ComboBoxTest, DarkLookWithTheHoverFrame) {
    combo->m_curSel = 1;
    combo->Invalidate();
    EXPECT_EQ(At(0, 0), 0x2B2B2Bu);
    EXPECT_EQ(At(5, 0), 0x2B2B2Bu);  // no frame
    // The arrow sits 8 pixels from the right edge and is centred vertically: x = 200 - 10 - 8 =
    // 182 and y = (32 - 6) / 2 = 13.
    EXPECT_EQ(Find(kDarkArrow), Rect::from_size(200 - 10 - 8, (32 - 6) / 2, 10, 6));
    Rect text = Find(0xA4A4A4, 40);
    EXPECT_GE(text.left, 8);
    EXPECT_LE(text.right, 200 - 36);

    // Owner (60,40) is (40,10) in the combo, inside it, so hover starts.
    host.MoveTo(owner, {60, 40});
    ASSERT_TRUE(combo->m_hover);
    struct Case {
        int x, y;
        COLORREF color;
    };
    // A frame with cut corners.
    const Case cases[] = {
        {0, 0, 0x2B2B2B},    {1, 0, 0x2B2B2B},    {2, 0, 0x606060},    {197, 0, 0x606060},
        {198, 0, 0x2B2B2B},  {1, 1, 0x606060},    {198, 1, 0x606060},  {199, 2, 0x606060},
        {199, 29, 0x606060}, {199, 30, 0x2B2B2B}, {198, 30, 0x606060}, {197, 31, 0x606060},
        {2, 31, 0x606060},   {1, 31, 0x2B2B2B},   {1, 30, 0x606060},   {0, 29, 0x606060},
        {0, 2, 0x606060},    {0, 1, 0x2B2B2B},    {0, 30, 0x2B2B2B},   {100, 16, 0x2B2B2B},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.x, c.y), c.color) << c.x << "," << c.y;
    }
    EXPECT_EQ(Find(kHoverArrow), Rect::from_size(182, 13, 10, 6));
    // While hovered, text is also found in this colour.
    EXPECT_FALSE(Find(0xC8C8C8, 40).is_empty());
}

TEST_F(ComboBoxTest, LightStyle) {
    combo->m_darkStyle = false;
    combo->m_innerColor = 0xEEDDCC;
    combo->m_curSel = 0;
    combo->Invalidate();
    // In the light style the frame uses another colour and m_innerColor fills the inside from
    // (2,2).
    EXPECT_EQ(At(0, 0), 0xBABABAu);
    EXPECT_EQ(At(1, 1), 0xBABABAu);
    EXPECT_EQ(At(2, 2), 0xEEDDCCu);
    EXPECT_EQ(Find(kLightArrow), Rect::from_size(182, 13, 10, 6));
    EXPECT_FALSE(Find(0x000000, 60).is_empty());
    host.MoveTo(owner, {60, 40});
    // Hover changes only the frame colours here; the light arrow picture stays the same.
    EXPECT_EQ(At(0, 0), 0x8F8F8Fu);
    EXPECT_EQ(At(5, 0), 0x606060u);
    EXPECT_EQ(Find(kLightArrow), Rect::from_size(182, 13, 10, 6));
}

TEST_F(ComboBoxTest, CurrentIndexOutsideTheListShowsNoText) {
    // -1, one past the last item and a far index all draw no text.
    for (int sel : {-1, 5, 99}) {
        combo->m_curSel = sel;
        combo->Invalidate();
        EXPECT_TRUE(Find(0xA4A4A4, 40).is_empty()) << sel;
    }
}

TEST_F(ComboBoxTest, TextIsTwelvePointsWhateverTheFontDivisor) {
    SetDisplayScale(144);
    CModernUIComboBox scaled;
    // The combo keeps 120 at 144 dpi, while the popup at the same scale reports 109; the popup's
    // values are checked while it runs modally.
    EXPECT_EQ(scaled.m_fontSize, 120);
    EXPECT_EQ(scaled.m_font, platform::Font::FromPointSize(120, L"Segoe UI"));
    CModernUIPopup popup(nullptr);
    popup.m_ownerRect = Rect::from_size(0, 0, 100, 30);
    host.ScriptModal([&](platform::Window&) {
        EXPECT_EQ(popup.m_fontSize, 109);
        EXPECT_EQ(popup.m_font, platform::Font::FromPointSize(109, L"Segoe UI"));
        popup.EndDialog(2);
    });
    popup.DoModal();
    // Restores the scale for later tests.
    SetDisplayScale(96);
}

TEST_F(ComboBoxTest, ChoicePostsSelEndOkThenSelChange) {
    struct Case {
        int current;
        int row;  // pressed in the list; -1 beside it
        int chosen;
        bool notified;
    };
    const Case cases[] = {
        {-1, 2, 2, true}, {2, 2, 2, true},  // the current row again still notifies
        {2, 4, 4, true},  {4, -1, 4, false}, {-1, -1, -1, false},
    };
    for (const Case& c : cases) {
        combo->m_curSel = c.current;
        owner.commands.clear();
        host.ScriptModal([&](platform::Window& popup) {
            // While the list is open, the owner is disabled but the combo is not.
            ASSERT_TRUE(combo->IsEnabled());
            EXPECT_FALSE(owner.IsEnabled());
            auto& list = static_cast<CModernUIPopup&>(popup);
            // Rows are taken as 26 pixels tall, starting at m_margin; the press lands 5 pixels
            // into the row, so row 2 is at m_margin + 57. (-50,-50) lies outside the list.
            platform::Point at = c.row >= 0 ? platform::Point{100, list.m_margin + c.row * 26 + 5}
                                            : platform::Point{-50, -50};
            host.Press(popup, at);
        });
        // Pressing the combo opens the list, and the queued step runs inside its modal loop.
        host.Press(owner, {60, 40});
        // Posted, not sent: nothing has arrived when the press returns.
        EXPECT_TRUE(owner.commands.empty());
        platform::RunUntilIdle();
        // A press beside the list leaves the current index as it was and posts nothing.
        EXPECT_EQ(combo->m_curSel, c.chosen);
        if (c.notified) {
            EXPECT_THAT(owner.commands, ElementsAre(Pair(1003, platform::kSelEndOk),
                                                    Pair(1003, platform::kSelChange)));
        } else {
            EXPECT_TRUE(owner.commands.empty());
        }
        // After the list closes, the owner is enabled again, the focus is back on the combo and
        // every queued step has been used.
        EXPECT_TRUE(owner.IsEnabled());
        EXPECT_TRUE(combo->HasFocus());
        EXPECT_EQ(host.ScriptedStepsLeft(), 0u);
    }
}

TEST_F(ComboBoxTest, PressOnTheOwnerWhileTheListIsOpenClosesIt) {
    combo->m_curSel = 1;
    // A press on the owner away from the combo while the list is open closes it with no choice;
    // the release comes later and does not change that.
    host.ScriptModal([&](platform::Window&) { host.Press(owner, {350, 150}); });
    host.Press(owner, {60, 40});
    host.Release(owner, {350, 150});
    platform::RunUntilIdle();
    EXPECT_EQ(combo->m_curSel, 1);
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(ComboBoxTest, KeysEndTheList) {
    struct Case {
        int current;
        unsigned key;
        bool notified;
    };
    // Return with a current row posts both commands and keeps that row; Escape posts nothing, and
    // Return with no row has nothing to choose.
    const Case cases[] = {
        {3, platform::kKeyReturn, true},
        {3, platform::kKeyEscape, false},
        {-1, platform::kKeyReturn, false},  // nothing to choose
    };
    for (const Case& c : cases) {
        combo->m_curSel = c.current;
        owner.commands.clear();
        host.ScriptModal([&](platform::Window& popup) { host.Key(popup, c.key); });
        host.Press(owner, {60, 40});
        platform::RunUntilIdle();
        EXPECT_EQ(combo->m_curSel, c.current);
        EXPECT_EQ(owner.commands.size(), c.notified ? 2u : 0u) << c.key;
    }
}

TEST_F(ComboBoxTest, HoverEndsWhenTheListOpens) {
    host.MoveTo(owner, {60, 40});
    ASSERT_TRUE(combo->m_hover);
    // Opening the list clears hover and mouse tracking on the combo and gives the popup the
    // capture; Escape then closes it.
    host.ScriptModal([&](platform::Window& popup) {
        EXPECT_FALSE(combo->m_hover);
        EXPECT_FALSE(combo->m_tracking);
        EXPECT_TRUE(popup.HasCapture());
        host.Key(popup, platform::kKeyEscape);
    });
    host.Press(owner, {60, 40});
}

}  // namespace
