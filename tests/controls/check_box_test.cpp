/*
 * Tests CModernUICheckBox painted into an offscreen host. Fake pictures in two solid colours stand
 * in for the checked and unchecked indicator, so FindColor can locate the indicator by colour and
 * tell which state is shown. The fixture builds a 400 x 100 owner with one box, id 1012, at
 * (10,10). Find maps hits back into the box's own coordinates. The shared CheckedImage and
 * UncheckedImage are cleared before and after each test, so a picture loaded in one test is never
 * reused in the next.
 */
#include "controls/check_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/scale.h"
#include "fixtures.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input_routing.h"

namespace {

using platform::Rect;
using testing_controls::FakeImages;
using testing_controls::FindColor;
using testing_controls::Owner;

constexpr COLORREF kChecked = 0x00C000;
constexpr COLORREF kUnchecked = 0xC00000;

class CheckBoxTest : public ::testing::Test {
  protected:
    CheckBoxTest() {
        ClearImage(CheckedImage);
        ClearImage(UncheckedImage);
        // The pictures are 11 x 11, yet the indicator is found as 22 x 22 below.
        images.Add(L"IDP_DARK_CHECKED", 11, 11, kChecked);
        images.Add(L"IDP_DARK_UNCHECKED", 11, 11, kUnchecked);
        owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 400, 100), {});
        box.CreateChild(owner, 1012, Rect::from_size(10, 10, 300, 30), L"Check for updates");
    }
    ~CheckBoxTest() override {
        ClearImage(CheckedImage);
        ClearImage(UncheckedImage);
    }
    Rect Find(COLORREF color, int tolerance = 0) {
        // Searches only the box's rectangle in owner coordinates, then shifts by (-10,-10); an
        // owner pixel at (10,14) becomes (0,4) in the box.
        return FindColor(host, owner, {10, 10, 310, 40}, color, tolerance).translated(-10, -10);
    }

    platform::OffscreenHost host{{1920, 1080}, 96};
    FakeImages images;
    Owner owner;
    CModernUICheckBox box;
};

TEST_F(CheckBoxTest, IndicatorAndText) {
    // 22 x 22, vertically centred at the left edge; the text from x 34.
    EXPECT_EQ(Find(kUnchecked), Rect::from_size(0, 4, 22, 22));
    EXPECT_TRUE(Find(kChecked).is_empty());
    // The tolerance lets smoothed glyph edges match the text colour.
    Rect text = Find(0xA4A4A4, 60);
    EXPECT_GE(text.left, 34);
    EXPECT_LE(text.left, 36);
    EXPECT_NEAR((text.top + text.bottom) / 2.0, 15, 3);
    box.SetChecked(true);
    EXPECT_EQ(Find(kChecked), Rect::from_size(0, 4, 22, 22));
    EXPECT_EQ(host.Pixel(owner, 10 + 25, 10 + 2), 0x2B2B2Bu);

    // Lower than 22 pixels: the indicator starts above the top and is cut.
    box.Move(Rect::from_size(10, 10, 300, 16));
    EXPECT_EQ(Find(kChecked), Rect::from_size(0, 0, 22, 16));
    // The owner pixel one row above the box is not painted over by the indicator that starts above
    // the top.
    EXPECT_EQ(host.Pixel(owner, 10 + 5, 9), 0xF0F0F0u);
}

TEST_F(CheckBoxTest, MissingPicturesAreTriedAgainAtTheNextPaint) {
    // While `none` is the image source, painting finds no picture, draws no indicator and leaves
    // UncheckedImage empty; once images is the source again, the next paint loads the picture.
    FakeImages none;  // no pictures at all
    box.Invalidate();
    EXPECT_TRUE(Find(kUnchecked).is_empty());
    EXPECT_FALSE(ImageHasPixels(UncheckedImage));
    images.Add(L"IDP_DARK_UNCHECKED", 11, 11, kUnchecked);
    platform::SetImageResourceSource(&images);
    box.Invalidate();
    EXPECT_EQ(Find(kUnchecked), Rect::from_size(0, 4, 22, 22));
}

TEST_F(CheckBoxTest, ThePressFlipsItBeforeTheRelease) {
    box.SetFocus();
    host.MoveTo(owner, {20, 20});
    host.Press(owner, {20, 20});
    // The state changes and is repainted on the press alone, and the owner has no click yet.
    EXPECT_TRUE(box.m_checked);
    EXPECT_EQ(Find(kChecked), Rect::from_size(0, 4, 22, 22));  // shown at once
    EXPECT_TRUE(owner.clicks.empty());
    // (30,22) lies inside the box, which spans (10,10) to (310,40) in the owner, so the release
    // reports one click.
    host.Release(owner, {30, 22});
    EXPECT_TRUE(box.m_checked);  // the release only tells the owner
    EXPECT_EQ(owner.clicks, std::vector<int>{1012});
}

TEST_F(CheckBoxTest, EveryPressFlipsItOnlyAReleaseInsideTellsTheOwner) {
    struct Case {
        const char* what;
        std::function<void(platform::OffscreenHost&, Owner&)> act;
        bool flipped;
        size_t clicks;
    };
    // Every left press flips the box, but a click reaches the owner only when the release lands
    // inside the box, even after leaving it and coming back. The right button and keys other than
    // Space change nothing.
    const Case cases[] = {
        {"release inside",
         [](auto& host, auto& owner) {
             host.Press(owner, {20, 20});
             host.Release(owner, {30, 22});
         },
         true, 1},
        {"released outside",
         [](auto& host, auto& owner) {
             host.Press(owner, {20, 20});
             host.MoveTo(owner, {350, 80});
             host.Release(owner, {350, 80});
         },
         true, 0},
        {"out and back in",
         [](auto& host, auto& owner) {
             host.Press(owner, {20, 20});
             host.MoveTo(owner, {350, 80});
             host.MoveTo(owner, {40, 25});
             host.Release(owner, {40, 25});
         },
         true, 1},
        {"two presses",
         [](auto& host, auto& owner) {
             host.Click(owner, {20, 20});
             // Two full clicks flip the box twice and report twice, so it ends in its starting
             // state.
             host.Click(owner, {20, 20});
         },
         false, 2},
        // The display reports the second press, then the double click as
        // news of its own: two presses all the same.
        {"double click",
         [](auto& host, auto& owner) {
             host.Click(owner, {20, 20});
             host.Press(owner, {20, 20});
             // The double-click notice itself neither flips the box nor reports a click; only the
             // second press and its release do.
             platform::DispatchMouse(owner, platform::MouseAction::DoubleClick, {20, 20},
                                     platform::MouseButton::Left);
             host.Release(owner, {20, 20});
         },
         false, 2},
        {"right button",
         [](auto& host, auto& owner) {
             host.Press(owner, {20, 20}, platform::MouseButton::Right);
             host.Release(owner, {20, 20}, platform::MouseButton::Right);
         },
         false, 0},
        // No press: the click by the keyboard flips it, so the box can be
        // used without a mouse.
        {"space", [](auto& host, auto& owner) { host.Key(owner, platform::kKeySpace, 0, L' '); },
         true, 1},
        {"other key", [](auto& host, auto& owner) { host.Key(owner, 'a', 0, L'a'); }, false, 0},
    };
    for (const Case& c : cases) {
        // Running each case from both starting states tells a flip apart from a fixed result: the
        // expected state is !start when the case flips.
        for (bool start : {false, true}) {
            box.SetChecked(start);
            box.SetFocus();
            owner.clicks.clear();
            c.act(host, owner);
            EXPECT_EQ(box.m_checked, c.flipped ? !start : start) << c.what;
            EXPECT_EQ(owner.clicks.size(), c.clicks) << c.what;
            // The painted indicator must match m_checked after every case.
            Rect indicator = Find(box.m_checked ? kChecked : kUnchecked);
            EXPECT_FALSE(indicator.is_empty()) << c.what;
        }
    }
}

// Enter or Space on the focused box in a dialog flips it once per press: a
// key held down repeats its press until it is released, and those repeats
// change nothing.
TEST_F(CheckBoxTest, EachPressOfEnterOrSpaceInADialogFlipsItOnce) {
    // The dialog holds the box as item 1012 and an OK button; each case's script ends it with 5,
    // which DoModal returns.
    const platform::DialogTemplate dialogTemplate{
        .id = 901,
        .cx = 200,
        .cy = 60,
        .items = {{.id = 1012, .caption = L"Option", .x = 10, .y = 10, .cx = 120, .cy = 14},
                  {.id = platform::kIdOk, .caption = L"OK", .x = 10, .y = 40, .cx = 50, .cy = 14}},
    };
    struct Dialog : platform::Dialog {
        explicit Dialog(const platform::DialogTemplate& t) : platform::Dialog(t, nullptr) {}
        CModernUICheckBox option;
        std::vector<bool> seen;  // the state when each click arrived
        bool OnInitDialog() override {
            BindItem(option, 1012);
            return true;
        }
        void OnCommand(int id, int code, platform::Window& from) override {
            if (id == 1012 && code == platform::kClicked) {
                // Recording m_checked at each click notice shows that the state has already
                // changed when the owner hears of it.
                seen.push_back(option.m_checked);
            }
            platform::Dialog::OnCommand(id, code, from);
        }
    };
    using Host = platform::OffscreenHost;
    const auto held = [](unsigned key, wchar_t ch) {
        return [key, ch](Host& host, platform::Window& w) {
            // Five key-downs with no key-up in between stand for a held key; only the first flips,
            // so "held" expects one click.
            for (int press = 0; press < 5; ++press) {
                host.KeyDown(w, key, 0, ch);
            }
            host.KeyUp(key);
        };
    };
    const auto twice = [](unsigned key, wchar_t ch) {
        return [key, ch](Host& host, platform::Window& w) {
            host.Key(w, key, 0, ch);
            host.Key(w, key, 0, ch);
        };
    };
    struct Case {
        const char* what;
        std::function<void(Host&, platform::Window&)> keys;
        std::vector<bool> seen;
    };
    const Case cases[] = {
        {"Enter twice", twice(platform::kKeyReturn, 0), {true, false}},
        {"Space twice", twice(platform::kKeySpace, L' '), {true, false}},
        {"Enter held", held(platform::kKeyReturn, 0), {true}},
        {"Space held", held(platform::kKeySpace, L' '), {true}},
        {"Enter held, then pressed again",
         [&](Host& host, platform::Window& w) {
             // After the held key is released, a fresh press flips the box again, giving a second
             // click.
             held(platform::kKeyReturn, 0)(host, w);
             host.Key(w, platform::kKeyReturn);
         },
         {true, false}},
    };
    for (const Case& c : cases) {
        Dialog dialog(dialogTemplate);
        host.ScriptModal([&](platform::Window& w) {
            // The box is the dialog's first item and must start with the focus, or the keys would
            // go elsewhere.
            ASSERT_TRUE(dialog.option.HasFocus());
            c.keys(host, w);
            dialog.EndDialog(5);
        });
        EXPECT_EQ(dialog.DoModal(), 5) << c.what;
        EXPECT_EQ(dialog.seen, c.seen) << c.what;
        // The box starts unchecked, so an odd number of clicks leaves it checked.
        EXPECT_EQ(dialog.option.m_checked, c.seen.size() % 2 == 1) << c.what;
    }
}

TEST(CheckBoxFont, TwelvePointsDividedAndTruncated) {
    for (int dpi : {96, 120}) {
        SetDisplayScale(dpi);
        CModernUICheckBox box;
        // 96 dpi gives 120 and 120 dpi gives 109.
        EXPECT_EQ(box.m_fontSize, dpi == 96 ? 120 : 109);
    }
    // Restores the scale so later tests start at 96 dpi.
    SetDisplayScale(96);
}

}  // namespace
