/*
 * Tests the drop-down list of a combo box on an off-screen host: its size and place against the
 * combo box and the screen edges, its row colours and icons, which row a press chooses, and wheel
 * scrolling when the list is taller than the screen. Each test fills a PopupRun with a screen, a
 * DPI, the owner rectangle, the items and the current row. It then checks the open pop-up from a
 * script that runs inside the pop-up's modal loop. In these tests the result is 1 when a press
 * chose a row and 2 when the list closed without one.
 */
#include "controls/popup.h"

#include <gtest/gtest.h>

#include "controls/scale.h"
#include "fixtures.h"

namespace {

using platform::Rect;
using testing_controls::FakeImages;
using testing_controls::FindColor;

// Gives the texts "Item 0" up to "Item count-1"; a count of zero or less gives an empty list.
std::vector<std::wstring> Items(int count) {
    std::vector<std::wstring> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(L"Item " + std::to_wstring(i));
    }
    return items;
}

// Runs a pop-up for `items` over a combo box at `owner` (screen) and hands
// it to `check` while it is open; gives the result.
struct PopupRun {
    platform::Size screen{1920, 1080};
    int dpi = 96;
    Rect owner = Rect::from_size(400, 500, 200, 30);
    // -1 means no current row, and the list is then centred on the combo box instead of lining a
    // row up with it.
    int current = -1;
    std::vector<std::wstring> items = Items(5);
    std::vector<std::wstring> icons;

    // The display scale is set to `dpi` before the pop-up is built and put back to 96 afterwards,
    // so later tests see the default scale; `check` runs from ScriptModal while DoModal's loop is
    // going.
    int Run(const std::function<void(platform::OffscreenHost&, CModernUIPopup&)>& check) {
        platform::OffscreenHost host(screen, dpi);
        SetDisplayScale(dpi);
        CModernUIPopup popup(nullptr);
        popup.m_ownerRect = owner;
        popup.m_curSel = current;
        popup.m_items = &items;
        popup.m_itemIcons = &icons;
        // Icons count as present when any names are given, even fewer names than there are rows.
        popup.m_hasIcons = !icons.empty();
        host.ScriptModal([&](platform::Window&) {
            check(host, popup);
            // A check that chose no row leaves the pop-up open; ending it with 2 lets DoModal
            // return instead of waiting forever.
            if (popup.IsRunning()) {
                popup.EndDialog(2);
            }
        });
        int result = popup.DoModal();
        SetDisplayScale(96);
        return result;
    }
};

TEST(Popup, SizeAndPlacement) {
    struct Case {
        const char* what;
        int screenHeight, dpi, count, current;
        Rect owner;
        Rect expected;
    };
    // Rows are 26 high at 96 DPI on a 1080-pixel screen, but 30 on a 1200-pixel screen or at 120
    // DPI, with a 4-pixel margin above and below. With a current row, that row's top meets the
    // combo box's top: for row 3 the top is 500 - 3 x 26 - 4 = 418. Near the top or bottom the
    // list stays 4 pixels inside the screen, but it is never moved sideways.
    const Case cases[] = {
        // 5 x 26 + 2 x 4 high, 340 wide, centred on the combo box.
        {"centred", 1080, 96, 5, -1, Rect::from_size(400, 500, 200, 30),
         Rect::from_size(500 - 170, 515 - 69, 340, 138)},
        // The fourth row right over the combo box, left edges together.
        {"current row", 1080, 96, 5, 3, Rect::from_size(400, 500, 200, 30),
         Rect::from_size(400, 500 - 3 * 26 - 4, 340, 138)},
        {"tall screen rows", 1200, 96, 5, -1, Rect::from_size(400, 500, 200, 30),
         Rect::from_size(330, 515 - 79, 340, 158)},
        {"scaled", 1080, 120, 5, -1, Rect::from_size(400, 500, 200, 30),
         Rect::from_size(500 - 197, 515 - 79, 394, 158)},
        {"below the screen", 1080, 96, 5, 0, Rect::from_size(400, 1000, 200, 30),
         Rect::from_size(400, 1080 - 138 - 4, 340, 138)},
        {"above the screen", 1080, 96, 5, 4, Rect::from_size(400, 50, 200, 30),
         Rect::from_size(400, 4, 340, 138)},
        {"not moved sideways", 1080, 96, 5, -1, Rect::from_size(-100, 500, 100, 30),
         Rect::from_size(-50 - 170, 515 - 69, 340, 138)},
        {"current outside the list", 1080, 96, 5, 7, Rect::from_size(400, 500, 200, 30),
         Rect::from_size(400, 500 - 7 * 26 - 4, 340, 138)},
    };
    for (const Case& c : cases) {
        PopupRun run;
        run.screen = {1920, c.screenHeight};
        run.dpi = c.dpi;
        run.items = Items(c.count);
        run.current = c.current;
        run.owner = c.owner;
        run.Run([&](platform::OffscreenHost&, CModernUIPopup& popup) {
            EXPECT_EQ(popup.WindowRect(), c.expected) << c.what;
            EXPECT_TRUE(popup.Style().onTop);
            EXPECT_TRUE(popup.Style().dropDown);
            EXPECT_TRUE(popup.HasCapture());
        });
    }
}

// Whether there are icons is decided by the names alone, since no images are registered here, and
// only the text indent changes with it.
TEST(Popup, TextIndentFollowsTheIcons) {
    for (bool icons : {false, true}) {
        PopupRun run;
        if (icons) {
            run.icons = std::vector<std::wstring>(5, L"IDP_FLAG");
        }
        run.Run([&](platform::OffscreenHost&, CModernUIPopup& popup) {
            EXPECT_EQ(popup.m_textIndent, icons ? 36 : 20);
            EXPECT_EQ(popup.m_iconX, 6);
        });
    }
}

TEST(Popup, RowColoursAndIcons) {
    FakeImages images;
    images.Add(L"IDP_FLAG", 24, 16, 0x00C000);
    PopupRun run;
    run.current = 1;
    run.icons = {L"IDP_FLAG", L"IDP_FLAG"};  // fewer names than rows
    run.Run([&](platform::OffscreenHost& host, CModernUIPopup& popup) {
        // y = 4 + 3 x 26 + 10 = 92 lies 10 pixels into row 3, as the rows start at 4, 30, 56 and
        // 82.
        host.MoveTo(popup, {200, 4 + 3 * 26 + 10});
        EXPECT_EQ(popup.m_hoverRow, 3);
        struct Case {
            int y;
            COLORREF color;
        };
        // Sampled at x 330, near the right edge of the 340-wide list: the margins share the row
        // background, and the current and hovered rows have their own colours.
        const Case cases[] = {
            {1, 0xF0F0F0},            // top margin
            {4 + 10, 0xF0F0F0},       // row 0
            {4 + 26 + 1, 0x7AD5FF},   // current row
            {4 + 52 + 25, 0xF0F0F0},  // row 2
            {4 + 78, 0xDCDCDC},       // under the pointer
            {4 + 130 + 2, 0xF0F0F0},  // bottom margin
        };
        for (const Case& c : cases) {
            EXPECT_EQ(host.Pixel(popup, 330, c.y), c.color) << c.y;
        }
        // The current row keeps its colour under the pointer.
        host.MoveTo(popup, {200, 4 + 26 + 10});
        EXPECT_EQ(host.Pixel(popup, 330, 4 + 26 + 1), 0x7AD5FFu);
        // Icons for the first two rows only, at (6, row top + 3).
        EXPECT_EQ(FindColor(host, popup, {0, 0, 340, 138}, 0x00C000), (Rect{6, 7, 30, 49}));
        host.MoveTo(popup, {500, 50});  // outside
        EXPECT_EQ(popup.m_hoverRow, -1);
    });
}

TEST(Popup, PressChoosesTheRowUnderIt) {
    struct Case {
        int y;  // in the list; -1 beside it
        int result, chosen;
    };
    // A press in the list ends with 1 and sets the row under it, with each margin counted to its
    // nearest row; a press beside it ends with 2 and keeps current row 3. For example, 4 + 26 x 3
    // - 1 = 81 is the last pixel of row 2.
    const Case cases[] = {
        {1, 1, 0},           // the top margin belongs to row 0
        {4 + 26 * 2, 1, 2},  // first pixel of row 2
        {4 + 26 * 3 - 1, 1, 2},
        {4 + 26 * 5 + 1, 1, 4},  // the bottom margin to the last row
        {-1, 2, 3},
    };
    for (const Case& c : cases) {
        PopupRun run;
        run.current = 3;
        int chosen = -2;
        int result = run.Run([&](platform::OffscreenHost& host, CModernUIPopup& popup) {
            // A case y of -1 stands for a press at y 200, below the 138-high list.
            host.Press(popup, c.y >= 0 ? platform::Point{100, c.y} : platform::Point{100, 200});
            chosen = popup.m_curSel;
        });
        EXPECT_EQ(result, c.result) << c.y;
        EXPECT_EQ(chosen, c.chosen) << c.y;
    }
    // With no items, even a press inside the list's top margin ends with 2.
    PopupRun empty;
    empty.items.clear();
    EXPECT_EQ(empty.Run([](platform::OffscreenHost& host, CModernUIPopup& popup) {
        host.Press(popup, {100, 3});
    }),
              2);
}

// At 120 DPI the window is cut to 768 - 2 x 4 = 760 high at top 4, and the remaining 58 pixels of
// the list are reached by scrolling.
TEST(Popup, ListTallerThanTheScreenScrollsToEveryRow) {
    // 27 languages at 1.16 on a 768-pixel screen: 27 x 30 + 8 = 818 pixels.
    PopupRun run;
    run.screen = {1366, 768};
    run.dpi = 120;
    run.items = Items(27);
    run.current = 10;
    run.owner = Rect::from_size(400, 300, 200, 30);
    int result = run.Run([&](platform::OffscreenHost& host, CModernUIPopup& popup) {
        EXPECT_EQ(popup.m_listHeight, 818);
        EXPECT_EQ(popup.WindowRect(), Rect::from_size(400, 4, 394, 760));
        // Row 10 still lies right over the combo box.
        EXPECT_EQ(popup.m_scroll, 8);
        EXPECT_EQ(host.Pixel(popup, 390, 300 - 4), 0x7AD5FFu);
        EXPECT_EQ(host.Pixel(popup, 390, 300 - 5), 0xF0F0F0u);
        // Each upward wheel step scrolls toward the top, and the scroll stops at 0 however many
        // steps follow.
        for (int i = 0; i < 10; ++i) {
            host.Wheel(popup, {100, 100}, 1);
        }
        EXPECT_EQ(popup.m_scroll, 0);
        host.Press(popup, {100, 10});
        EXPECT_EQ(popup.m_curSel, 0);
    });
    EXPECT_EQ(result, 1);

    // Without a current row the same tall list opens unscrolled.
    run.current = -1;
    run.owner = Rect::from_size(400, 500, 200, 30);
    result = run.Run([&](platform::OffscreenHost& host, CModernUIPopup& popup) {
        EXPECT_EQ(popup.m_scroll, 0);
        // Downward steps stop at the largest scroll, 818 - 760 = 58.
        for (int i = 0; i < 10; ++i) {
            host.Wheel(popup, {100, 100}, -1);
        }
        EXPECT_EQ(popup.m_scroll, 818 - 760);
        // Window y 750 plus the scroll of 58 gives list y 808, which lies in row (808 - 4) / 30 =
        // 26, the last one.
        host.Press(popup, {100, 760 - 10});
        EXPECT_EQ(popup.m_curSel, 26);
    });
    EXPECT_EQ(result, 1);
}

}  // namespace
