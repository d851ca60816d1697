/*
 * Tests a horizontal or vertical custom scroll bar by painting it off-screen and driving it with
 * pointer and key events. Each test starts from the fixture's 300 x 12 bar at (0, 100) in a 400 x
 * 400 owner, with a range of 20 and a page of 6, and the bar is inactive when its page reaches its
 * range. The owner records every scroll notification, so the tests can check both what the bar
 * sends and where it leaves its own position.
 */
#include "controls/fancy_scroll_bar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/ui/notify.h"

namespace {

using platform::Orientation;
using platform::Rect;
using testing_controls::FindColor;

// One recorded scroll notification; the defaulted equality lets gmock compare whole sequences.
struct Scroll {
    Orientation orientation;
    int code;
    int position;
    friend bool operator==(const Scroll&, const Scroll&) = default;
};

// Owner that keeps each scroll notification in arrival order and counts command notifications,
// which no test here expects to see.
class ScrollOwner : public platform::Window {
  public:
    std::vector<Scroll> scrolls;
    int clicks = 0;
    void OnScroll(platform::Window&, Orientation o, int code, int position) override {
        scrolls.push_back({o, code, position});
    }
    void OnCommand(int, int, platform::Window&) override { ++clicks; }
};

class ScrollBarTest : public ::testing::Test {
  protected:
    // The bar's orientation is not set anywhere here; the tall bar in the last test shows that the
    // shape of the window decides it.
    ScrollBarTest() {
        owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 400, 400), {});
        bar.CreateChild(owner, 1050, Rect::from_size(0, 100, 300, 12));
        bar.m_max = 20;
        bar.m_page = 6;
    }
    // The thumb's pixels along the bar, as painted.
    Rect PaintedThumb() {
        // Invalidating first makes the search see the current position rather than an earlier
        // paint.
        bar.Invalidate();
        return FindColor(host, owner, Rect::from_size(0, 100, 300, 12), bar.m_thumbColor);
    }

    platform::OffscreenHost host{{1920, 1080}, 96};
    ScrollOwner owner;
    CFancyScrollBar bar;
};

TEST_F(ScrollBarTest, ThumbIsDrawnWithinTheTrack) {
    struct Case {
        int position;
        Rect thumb;  // in the owner
    };
    // The thumb is 300 * 6 / 20 = 90 pixels long, starts at 300 * position / 20 and is inset 6
    // pixels at the ends and 1 pixel at the top and bottom; at position 20 it is pulled back to
    // end at 294.
    const Case cases[] = {
        {0, {6, 101, 96, 110}},
        {20, {204, 101, 294, 110}},  // would run from 300 to 390
        {10, {150, 101, 240, 110}},
    };
    for (const Case& c : cases) {
        bar.m_pos = c.position;
        EXPECT_EQ(PaintedThumb(), c.thumb) << c.position;
    }
    // Rounded: the corner pixels keep the track colour.
    bar.m_pos = 0;
    bar.Invalidate();
    EXPECT_EQ(host.Pixel(owner, 6, 101), bar.m_trackColor);
    EXPECT_EQ(host.Pixel(owner, 8, 101), bar.m_trackColor);
    EXPECT_EQ(host.Pixel(owner, 9, 101), bar.m_thumbColor);
    EXPECT_EQ(host.Pixel(owner, 95, 109), bar.m_trackColor);
    EXPECT_EQ(host.Pixel(owner, 7, 103), bar.m_thumbColor);
}

TEST_F(ScrollBarTest, PressSendsThePositionAndDragSendsTrackNothingOnRelease) {
    host.MoveTo(owner, {150, 105});
    EXPECT_EQ(host.CurrentCursor(), platform::Cursor::Hand);
    // The press lands after the thumb at 6..96, so it moves a page forward: 0 + 6 = 6, sent with
    // code 4.
    host.Press(owner, {150, 105});
    EXPECT_EQ(bar.m_pos, 6);
    EXPECT_TRUE(bar.HasCapture());
    // A move while held, even to the same point, centres the thumb under the pointer: 150 - 45 =
    // 105, and 20 * 105 / 300 gives 7, sent with code 5.
    host.MoveTo(owner, {150, 105});
    EXPECT_EQ(bar.m_pos, 7);         // int(20 * (105 / 300))
    // Still captured, the position is clamped to 0 however far outside the pointer goes.
    host.MoveTo(owner, {-50, 300});  // far outside, still held
    EXPECT_EQ(bar.m_pos, 0);
    // Releasing ends the capture without sending anything more, so three notifications remain.
    host.Release(owner, {-50, 300});
    EXPECT_FALSE(bar.HasCapture());
    EXPECT_THAT(owner.scrolls, ::testing::ElementsAre(Scroll{Orientation::Horizontal, 4, 6},
                                                      Scroll{Orientation::Horizontal, 5, 7},
                                                      Scroll{Orientation::Horizontal, 5, 0}));
    EXPECT_EQ(owner.clicks, 0);
    host.MoveTo(owner, {150, 105});  // moves without the button send nothing
    EXPECT_EQ(owner.scrolls.size(), 3u);
}

// Keys only ask the owner to scroll; the bar sends position 0 with each request and leaves its own
// position alone.
TEST_F(ScrollBarTest, ArrowAndPageKeysAskForALineOrAPage) {
    bar.SetFocus();
    struct Case {
        unsigned key;
        std::optional<int> code;  // nothing: the key is not the bar's
    };
    const Case cases[] = {
        {platform::kKeyLeft, platform::kLineLeft},   {platform::kKeyUp, platform::kLineLeft},
        {platform::kKeyRight, platform::kLineRight}, {platform::kKeyDown, platform::kLineRight},
        {platform::kKeyPageUp, platform::kPageLeft}, {platform::kKeyPageDown, platform::kPageRight},
        {platform::kKeySpace, std::nullopt},         {platform::kKeyReturn, std::nullopt},
    };
    for (const Case& c : cases) {
        owner.scrolls.clear();
        host.Key(owner, c.key);
        if (c.code) {
            EXPECT_THAT(owner.scrolls,
                        ::testing::ElementsAre(Scroll{Orientation::Horizontal, *c.code, 0}))
                << c.key;
        } else {
            EXPECT_TRUE(owner.scrolls.empty()) << c.key;
        }
        EXPECT_EQ(bar.m_pos, 0);  // the owner moves it
    }
    EXPECT_EQ(owner.clicks, 0);
    // An inactive bar takes no keys.
    bar.m_page = 20;
    owner.scrolls.clear();
    host.Key(owner, platform::kKeyRight);
    EXPECT_TRUE(owner.scrolls.empty());
}

TEST_F(ScrollBarTest, PressesHitTheThumbAsDrawn) {
    struct Case {
        int position, x, after;
    };
    // Hits are tested against the thumb as painted, so at position 20 the thumb spans 204..294. A
    // press before it moves a page back (20 - 6 = 14), a press after it moves a page forward, and
    // the result is clamped to 0..20: 2 - 6 gives 0 and 18 + 6 gives 20. At position 0, x 96 is
    // just past the thumb's exclusive end.
    const Case cases[] = {
        {20, 250, 20},  // on the drawn thumb at the end: stays
        {20, 150, 14},  // before it: a page back
        {0, 50, 0},     // on the thumb
        {0, 96, 6},     // just after it
        {2, 2, 0},      // before it, clamped
        {18, 299, 20},  // after it, clamped
    };
    for (const Case& c : cases) {
        bar.m_pos = c.position;
        host.Press(owner, {c.x, 105});
        host.Release(owner, {c.x, 105});
        EXPECT_EQ(bar.m_pos, c.after) << c.position << " at " << c.x;
    }
}

TEST_F(ScrollBarTest, DraggingDrawsTheThumbUnderThePointer) {
    host.Press(owner, {50, 105});
    // The press at 50 fell on the thumb, and the drag puts the thumb's centre under the pointer:
    // 200 - 45 = 155, and 20 * 155 / 300 truncates to 10.
    host.MoveTo(owner, {200, 105});  // thumb start 200 - 45
    EXPECT_EQ(bar.m_pos, 10);
    // The thumb is drawn at the dragged offset 155, not at the 150 that position 10 alone would
    // give.
    EXPECT_EQ(bar.m_dragOffset, 155);
    Rect thumb = FindColor(host, owner, Rect::from_size(0, 100, 300, 12), bar.m_thumbColor);
    EXPECT_EQ(thumb.left, 155);
    host.Release(owner, {200, 105});
}

// Range and page of 10 make the bar inactive: no thumb is painted, the cursor stays an arrow and
// presses send nothing.
TEST_F(ScrollBarTest, InactiveBarShowsTheBareTrackAndIgnoresPresses) {
    bar.m_max = 10;
    bar.m_page = 10;
    EXPECT_TRUE(PaintedThumb().is_empty());
    host.MoveTo(owner, {150, 105});
    EXPECT_EQ(host.CurrentCursor(), platform::Cursor::Arrow);
    host.Press(owner, {150, 105});
    host.Release(owner, {150, 105});
    EXPECT_TRUE(owner.scrolls.empty());
    EXPECT_EQ(owner.clicks, 0);
}

// Made 12 wide and 300 tall, the bar scrolls vertically, and its thumb is laid out along y with
// the same 6 and 1 pixel insets.
TEST_F(ScrollBarTest, TallBarScrollsVertically) {
    bar.Move(Rect::from_size(350, 0, 12, 300));
    host.Press(owner, {355, 150});
    EXPECT_THAT(owner.scrolls, ::testing::ElementsAre(Scroll{Orientation::Vertical, 4, 6}));
    host.Release(owner, {355, 150});
    bar.m_pos = 0;
    bar.Invalidate();
    EXPECT_EQ(FindColor(host, owner, Rect::from_size(350, 0, 12, 300), bar.m_thumbColor),
              (Rect{351, 6, 360, 96}));
}

}  // namespace
