/*
 * Tests of input routing on an OffscreenHost. The fixture builds a 400x300 top-level window with
 * children a and b, which overlap, and inner inside b, then clears whatever creating them logged.
 * Host calls feed mouse, wheel and key input in top's client coordinates. The tests check which
 * Recorder logs each event, and with what client position, as well as how mouse capture overrides
 * and ends this routing, how ButtonWindow clicks, and how key pre-translation comes first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/input_routing.h"
#include "platform/ui/offscreen_host.h"
#include "recorder.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class Routing : public ::testing::Test {
  protected:
    Routing() {
        top.CreateTopLevel(nullptr, Rect::from_size(100, 50, 400, 300), {});
        a.CreateChild(top, 10, Rect::from_size(10, 10, 100, 50));
        // a spans x 10..110 and y 10..60, b spans x 60..160 and y 20..70, so the two overlap at x
        // 60..110, y 20..60.
        b.CreateChild(top, 11, Rect::from_size(60, 20, 100, 50));  // above a where they overlap
        inner.CreateChild(b, 12, Rect::from_size(5, 5, 20, 20));
        log.clear();
    }

    OffscreenHost host{{1920, 1080}, 96};
    std::vector<std::string> log;
    Recorder top{&log, "top"};
    Recorder a{&log, "a"};
    Recorder b{&log, "b"};
    Recorder inner{&log, "inner"};
};

TEST_F(Routing, TopmostVisibleEnabledChildGetsTheMouse) {
    struct Case {
        Point pos;
        Window* expected;
    };
    // (100, 50) lies in both a and b and goes to b. (66, 26) is (6, 6) in b, inside inner's 5..25,
    // so it goes to inner. (9, 9) misses a and falls to top.
    const Case cases[] = {
        {{15, 15}, &a},     {{100, 50}, &b}, {{66, 26}, &inner},
        {{300, 200}, &top}, {{109, 59}, &b}, {{9, 9}, &top},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitTest(top, c.pos), c.expected) << c.pos.x << "," << c.pos.y;
    }
    b.Show(false);
    EXPECT_EQ(HitTest(top, {100, 50}), &a);
    a.Enable(false);
    // With b hidden, (15, 15) lies only on the disabled a. The result is null, not top, so a
    // disabled child at the point does not let the mouse through to its parent.
    EXPECT_EQ(HitTest(top, {15, 15}), nullptr);
    top.Enable(false);
    EXPECT_EQ(HitTest(top, {300, 200}), nullptr);
}

TEST_F(Routing, EventsArriveInClientCoordinatesAfterTheCursorRequest) {
    host.MoveTo(top, {100, 50});
    host.Press(top, {100, 50});
    // b does not handle the cursor, so the request goes up to top. The move and the press then
    // reach b at (100 - 60, 50 - 20) = (40, 30). Nobody set a cursor, so the arrow remains.
    EXPECT_THAT(log, ElementsAre("b cursor", "top cursor", "b move 40,30", "b down 40,30"));
    EXPECT_EQ(host.CurrentCursor(), Cursor::Arrow);
    log.clear();
    inner.handlesCursor = true;
    host.MoveTo(top, {66, 26});
    // inner handles the cursor itself, so top is not asked. The move arrives at (66 - 60 - 5, 26 -
    // 20 - 5) = (1, 1).
    EXPECT_THAT(log, ElementsAre("inner cursor", "inner move 1,1"));
    EXPECT_EQ(host.CurrentCursor(), Cursor::Hand);
}

TEST_F(Routing, CaptureHolderGetsEverythingAndNoCursorRequest) {
    a.SetCapture();
    EXPECT_EQ(host.CaptureTop(), &top);
    host.MoveTo(top, {300, 200});
    host.Press(top, {-20, -5});  // outside the top-level window
    host.Leave(top, {400, 120});
    // While a holds the capture, every event goes to a, even outside top, and no cursor request is
    // made. The press at (-20, -5) arrives at a's (-30, -15), and the leave arrives as a move at
    // (390, 110).
    EXPECT_THAT(log, ElementsAre("a move 290,190", "a down -30,-15", "a move 390,110"));
    log.clear();
    b.SetCapture();
    // Moving the capture to b tells its previous holder, a.
    EXPECT_THAT(log, ElementsAre("a capture-lost"));
    log.clear();
    b.ReleaseCapture();
    // Releasing the capture tells the releasing window too.
    EXPECT_THAT(log, ElementsAre("b capture-lost"));
    EXPECT_EQ(Window::CaptureHolder(), nullptr);
    EXPECT_EQ(host.CaptureTop(), nullptr);
    log.clear();
    host.Leave(top, {400, 120});  // no holder, nobody told
    EXPECT_TRUE(log.empty());
}

TEST_F(Routing, WheelGoesUpFromThePointerUntilHandled) {
    b.handlesWheel = true;
    host.Wheel(top, {66, 26}, 1);
    // The wheel starts at the window under the pointer. inner does not handle it, so it goes up to
    // b, which does, and the walk stops there with the position in b's coordinates, (6, 6).
    EXPECT_THAT(log, ElementsAre("inner wheel 1 1,1", "b wheel 1 6,6"));
    log.clear();
    a.SetCapture();
    log.clear();
    host.Wheel(top, {300, 200}, -2);  // the capture holder first
    // With a capture in place, the walk starts at the holder a and goes on up to top, since
    // neither window handles the wheel.
    EXPECT_THAT(log, ElementsAre("a wheel -2 290,190", "top wheel -2 300,200"));
}

TEST_F(Routing, CaptureEndsWithTheWindow) {
    {
        Recorder temporary{&log, "t"};
        temporary.CreateChild(top, 20, Rect::from_size(0, 0, 5, 5));
        temporary.SetCapture();
    }
    // Destroying the holder clears the capture. Routing is then back to normal, and (15, 15)
    // reaches a at (5, 5).
    EXPECT_EQ(Window::CaptureHolder(), nullptr);
    host.MoveTo(top, {15, 15});
    EXPECT_THAT(log, ElementsAre("a cursor", "top cursor", "a move 5,5"));
}

class TestButton : public ButtonWindow {
  public:
    std::vector<unsigned> states;
    void OnMouseMove(const MouseEvent& e) override {
        ButtonWindow::OnMouseMove(e);
        // Only the pushed bit is recorded after each move.
        states.push_back(GetState() & kButtonPushed);
    }
};

TEST_F(Routing, ButtonClicksOnReleaseInsideOnly) {
    TestButton button;
    button.CreateChild(top, 30, Rect::from_size(200, 200, 80, 30));
    struct Case {
        Point release;
        bool clicked;
    };
    // The button covers x 200..279 and y 200..229. (279, 229) is its last pixel and still clicks;
    // (150, 150) lies outside and does not.
    const Case cases[] = {{{210, 210}, true}, {{150, 150}, false}, {{279, 229}, true}};
    for (const Case& c : cases) {
        log.clear();
        host.Press(top, {205, 205});
        EXPECT_EQ(button.GetState() & kButtonPushed, kButtonPushed);
        EXPECT_TRUE(log.empty()) << "no click on press";
        host.MoveTo(top, c.release);
        host.Release(top, c.release);
        EXPECT_EQ(button.GetState() & kButtonPushed, 0u);
        EXPECT_FALSE(button.HasCapture());
        if (c.clicked) {
            // The click reaches the parent as command 30 with code 0.
            EXPECT_THAT(log, ElementsAre("top command 30 0"));
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
    // Moving off while held shows it released, moving back pushed again.
    button.states.clear();
    host.Press(top, {205, 205});
    host.MoveTo(top, {150, 150});
    host.MoveTo(top, {205, 205});
    // While the button is held, leaving shows it released and coming back shows it pushed again.
    EXPECT_THAT(button.states, ElementsAre(0u, kButtonPushed));
    // Losing the capture ends the press without a click.
    log.clear();
    a.SetCapture();
    // a took the capture in the middle of the press, so the release reaches a at (205 - 10, 205 -
    // 10). The button is left unpushed, and no command is sent.
    host.Release(top, {205, 205});
    EXPECT_EQ(button.GetState() & kButtonPushed, 0u);
    EXPECT_THAT(log, ElementsAre("a up 195,195"));
}

TEST_F(Routing, SpaceClicksTheFocusedButton) {
    TestButton button;
    button.CreateChild(top, 30, Rect::from_size(200, 200, 80, 30));
    button.SetFocus();
    host.Key(top, kKeySpace, 0, L' ');
    EXPECT_THAT(log, ElementsAre("top command 30 0"));
}

class Swallower : public Recorder {
  public:
    using Recorder::Recorder;
    // Only Delete is swallowed. Returning true keeps that key from ever reaching the focused
    // child, so only the Left key is logged.
    bool OnPreTranslateKey(const KeyEvent& e) override { return e.key == kKeyDelete; }
};

TEST(KeyRouting, PreTranslationSeesKeysBeforeTheFocus) {
    OffscreenHost host;
    std::vector<std::string> log;
    Swallower top(&log, "top");
    Recorder child(&log, "child");
    top.CreateTopLevel(nullptr, Rect::from_size(0, 0, 100, 100), {});
    child.CreateChild(top, 1, Rect::from_size(0, 0, 10, 10));
    child.SetFocus();
    host.Key(top, kKeyDelete);
    host.Key(top, kKeyLeft);
    EXPECT_THAT(log, ElementsAre("child key " + std::to_string(kKeyLeft)));
}

}  // namespace
}  // namespace platform
