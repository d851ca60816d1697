#include "controls/message_box.h"

#include <gtest/gtest.h>

#include "config/language_table.h"
#include "controls/scale.h"
#include "fixtures.h"
#include "platform/ui/resources.h"

namespace {

using platform::Rect;

class MessageBoxTest : public ::testing::Test {
  protected:
    MessageBoxTest() {
        SetDefaultTexts();
        platform::InstallResourceImages();
        SetDisplayScale(96);
    }
    ~MessageBoxTest() override { platform::SetImageResourceSource(nullptr); }

    platform::OffscreenHost host{{1920, 1080}, 96};
};

TEST_F(MessageBoxTest, ButtonSetsAndResults) {
    // The buttons are 165 x 39 pixels at 96 dots per inch, 133 from the top.
    struct Case {
        std::optional<int> type;
        const wchar_t* caption1;
        const wchar_t* caption2;  // null: hidden
        int x1, x2;
        platform::Point press;  // in the box
        int result;
    };
    const Case cases[] = {
        {std::nullopt, L"OK", nullptr, 878, 0, {900, 150}, 1},
        {0, L"OK", nullptr, 878, 0, {900, 150}, 1},
        {4, L"Yes", L"No", 755, 1000, {760, 150}, 6},
        {4, L"Yes", L"No", 755, 1000, {1100, 150}, 7},
        {1, L"OK", L"Cancel", 755, 1000, {760, 150}, 1},
        {1, L"OK", L"Cancel", 755, 1000, {1100, 150}, 2},
        {4, L"Yes", L"No", 755, 1000, {10, 10}, -1},  // a press beside the buttons ends nothing
    };
    for (const Case& c : cases) {
        CModernUIMessageBox box(nullptr);
        box.SetTexts(L"Title", nullptr);
        if (c.type) {
            box.SetType(*c.type);
        }
        host.ScriptModal([&](platform::Window& w) {
            EXPECT_EQ(w.WindowRect(), Rect::from_size(0, 540 - 105, 1920, 211));
            EXPECT_TRUE(w.Style().onTop);
            EXPECT_EQ(box.m_button1.Text(), c.caption1);
            EXPECT_EQ(box.m_button1.WindowRect(), Rect::from_size(c.x1, 133, 165, 39));
            EXPECT_EQ(box.m_button2.IsVisible(), c.caption2 != nullptr);
            if (c.caption2) {
                EXPECT_EQ(box.m_button2.Text(), c.caption2);
                EXPECT_EQ(box.m_button2.WindowRect(), Rect::from_size(c.x2, 133, 165, 39));
            }
            host.Click(w, c.press);
        });
        EXPECT_EQ(box.DoModal(), c.result);
    }
}

TEST_F(MessageBoxTest, KeysChooseTheFocusedButtonOrCancel) {
    struct Case {
        int type;
        unsigned key;
        int result;
    };
    const Case cases[] = {
        {0, platform::kKeyEscape, 2}, {0, platform::kKeyReturn, 1},
        {4, platform::kKeyReturn, 6},  // control 1 has the focus it got at the start
        {4, platform::kKeyEscape, 7}, {1, platform::kKeyEscape, 2},
    };
    for (const Case& c : cases) {
        CModernUIMessageBox box;
        box.SetType(c.type);
        host.ScriptModal([&](platform::Window& w) { host.Key(w, c.key); });
        EXPECT_EQ(box.DoModal(), c.result) << c.type << " " << c.key;
    }
}

TEST_F(MessageBoxTest, SetTypeKeepsCaptionsForOtherValues) {
    CModernUIMessageBox box;
    box.SetType(4);
    box.SetType(1);
    EXPECT_EQ(box.m_type, 1);
    EXPECT_EQ(box.m_button1Text, L"Yes");
    EXPECT_EQ(box.m_result1, 6);
    box.SetType(0);
    EXPECT_EQ(box.m_button1Text, L"OK");
    EXPECT_EQ(box.m_result1, 1);
    EXPECT_EQ(box.m_button2Text, L"No");
}

TEST_F(MessageBoxTest, DarkBandWithLogoTitleAndMessage) {
    CModernUIMessageBox box;
    box.SetTexts(L"A title of some length", L"A message line\nwith a break");
    host.ScriptModal([&](platform::Window& w) {
        EXPECT_EQ(host.Pixel(w, 5, 5), 0x2B2B2Bu);
        EXPECT_EQ(host.Pixel(w, 1900, 200), 0x2B2B2Bu);
        // Title centred, from y 20; message below it, from the title's left edge.
        Rect title = testing_controls::FindColor(host, w, {200, 0, 1720, 80}, 0xFFFFFF);
        ASSERT_FALSE(title.is_empty());
        EXPECT_NEAR((title.left + title.right) / 2.0, 960, 6);
        EXPECT_GE(title.top, 20);
        // Each message line is drawn whole, the second under the first: the
        // band is taller by a line than its template's 211.
        const int height = w.WindowRect().height();
        EXPECT_GT(height, 211);
        Rect message =
            testing_controls::FindColor(host, w, {200, title.bottom + 2, 1720, height}, 0xFFFFFF);
        ASSERT_FALSE(message.is_empty());
        // Two lines of a 12-point face: well over one line's 16 pixels.
        EXPECT_GT(message.height(), 20);
        // The logo is white too and sits at x 20, vertically centred.
        Rect logo = testing_controls::FindColor(host, w, {0, 0, 200, height}, 0xFFFFFF);
        ASSERT_FALSE(logo.is_empty());
        EXPECT_GE(logo.left, 20);
        EXPECT_NEAR((logo.top + logo.bottom) / 2.0, height / 2.0, 3);
        host.SavePng(w, std::string(PLAKATO_BIN_DIR) + "/../message_box_offscreen.png");
        host.Key(w, platform::kKeyReturn);
    });
    EXPECT_EQ(box.DoModal(), 1);
}

TEST_F(MessageBoxTest, OnANarrowScreenTheTextsStayRightOfTheLogo) {
    platform::OffscreenHost narrow{{1024, 768}, 96};
    CModernUIMessageBox box;
    box.SetTexts(L"Parts of the cover lie outside the printable area and were moved inside",
                 L"A second line that is long enough to need most of the screen");
    narrow.ScriptModal([&](platform::Window& w) {
        ASSERT_TRUE(ImageHasPixels(box.m_logo));
        const int logoRight = 20 + ImagePixelWidth(box.m_logo);
        // Nothing white between the logo and the text's left edge, in either line.
        const Rect texts =
            testing_controls::FindColor(narrow, w, {logoRight + 1, 0, 1024, 211}, 0xFFFFFF);
        ASSERT_FALSE(texts.is_empty());
        EXPECT_GE(texts.left, logoRight + 20);
        EXPECT_EQ(box.TextLeft(1024, 100), 462);  // a short title stays centred
        narrow.Key(w, platform::kKeyReturn);
    });
    EXPECT_EQ(box.DoModal(), 1);
}

}  // namespace
