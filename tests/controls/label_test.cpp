/*
 * Tests a text label whose window width follows its text when it is left-aligned, and which keeps
 * its given width when centred, right-aligned or word-wrapped. The tests also cover opening a link
 * on a click, and a header control built on the same fixture. A recording link opener is installed
 * for every test, and text placement is checked by comparing the painted text colour with widths
 * measured on a memory device context.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/header_control.h"
#include "controls/modern_ui_label.h"
#include "fixtures.h"
#include "platform/gfx/device_context.h"
#include "platform/ui/loop.h"
#include "platform/ui/open_link.h"

namespace {

using platform::Rect;
using testing_controls::FindColor;
using testing_controls::Owner;

// Measures the text with the same font on a 1 x 1 memory device context, which gives the width the
// label is expected to take.
int TextWidth(const platform::Font& font, const std::wstring& text) {
    platform::DeviceContext dc = platform::DeviceContext::CreateMemory(1, 1);
    dc.SelectFont(font);
    return dc.GetTextExtent(text).width;
}

class LabelTest : public ::testing::Test {
  protected:
    LabelTest() {
        owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 500, 200), {});
        previous = platform::SetLinkOpener([this](const std::string& uri) {
            opened.push_back(uri);
            return true;
        });
    }
    ~LabelTest() override { platform::SetLinkOpener(std::move(previous)); }
    // Every label gets id 1363 and a 300 x 24 window at (20, 20) before its text is set.
    void Place(CModernUILabel& label, std::wstring text) {
        label.CreateChild(owner, 1363, Rect::from_size(20, 20, 300, 24));
        label.SetText(std::move(text));
    }
    // Paints a few times, letting the loop run between.
    void PaintOften() {
        // Three rounds of invalidate, render and run-until-idle, so a size change made at paint
        // time or queued for later would show up.
        for (int i = 0; i < 3; ++i) {
            owner.Invalidate();
            host.Render(owner);
            platform::RunUntilIdle();
        }
    }

    platform::OffscreenHost host{{1920, 1080}, 96};
    Owner owner;
    std::vector<std::string> opened;
    platform::LinkOpener previous;
};

TEST_F(LabelTest, LeftAlignedLabelIsAsWideAsItsTextFromTheChangeOn) {
    CModernUILabel label;
    Place(label, L"Website:");
    int cx = TextWidth(label.m_font, L"Website:");
    // The width is already the text's width right after SetText, before anything is painted.
    EXPECT_EQ(label.WindowRect(), Rect::from_size(20, 20, cx, 24));  // before any paint
    PaintOften();
    EXPECT_EQ(label.WindowRect().width(), cx);
    std::wstring longer(60, L'W');
    label.SetText(longer);
    // The text width is taken even beyond the 300 given at creation.
    EXPECT_EQ(label.WindowRect().width(), TextWidth(label.m_font, longer));  // may grow
    EXPECT_GT(label.WindowRect().width(), 300);

    label.m_fontSize = 200;
    label.RecreateFont();
    // Recreating the font at another size resizes the label again.
    EXPECT_EQ(label.WindowRect().width(), TextWidth(label.m_font, longer));
}

TEST_F(LabelTest, CentredAndRightAlignedLabelsKeepTheirWidth) {
    for (bool center : {true, false}) {
        CModernUILabel label;
        label.m_center = center;
        label.m_rightAlign = !center;
        Place(label, L"Version 3.00");
        PaintOften();
        EXPECT_EQ(label.WindowRect(), Rect::from_size(20, 20, 300, 24)) << center;
        Rect text = FindColor(host, owner, label.WindowRect(), label.m_textColor, 60);
        int cx = TextWidth(label.m_font, L"Version 3.00");
        // Centred text starts at 20 + (300 - cx) / 2, and right-aligned text at 20 + 300 - cx,
        // within 2 pixels.
        int expectedLeft = 20 + (center ? (300 - cx) / 2 : 300 - cx);
        EXPECT_NEAR(text.left, expectedLeft, 2) << center;
        // Destroying the window lets the next pass create a label with the same id again.
        label.DestroyWindow();
    }
}

TEST_F(LabelTest, AlignmentSetAfterTheTextTakesTheGivenWidthBack) {
    CModernUILabel label;
    Place(label, L"short");
    ASSERT_LT(label.WindowRect().width(), 300);
    label.m_center = true;
    label.Invalidate();
    PaintOften();
    // The label remembers the 300 it was given, and centring restores that width after the text
    // had shrunk it.
    EXPECT_EQ(label.WindowRect().width(), 300);
}

TEST_F(LabelTest, WordWrappedParagraphIsCentredAsABlock) {
    CModernUILabel label;
    label.CreateChild(owner, 1369, Rect::from_size(10, 10, 200, 150));
    label.SetText(L"one two three four five six seven eight nine ten eleven twelve");
    label.m_wordWrap = true;
    label.Invalidate();
    PaintOften();
    EXPECT_EQ(label.WindowRect(), Rect::from_size(10, 10, 200, 150));
    Rect text = FindColor(host, owner, label.WindowRect(), label.m_textColor, 60);
    EXPECT_GT(text.height(), 2 * label.m_font.pixel_height());  // several lines
    EXPECT_LE(text.left, 12);
    // Space above and below the text block within the 10..160 window, expected to be equal within
    // 8 pixels.
    int above = text.top - 10;
    int below = 160 - text.bottom;
    EXPECT_NEAR(above, below, 8);
}

TEST_F(LabelTest, LinkOpensItsAddressOrItsOwnTextAndStillClicks) {
    CModernUILabel label;
    Place(label, L"https://covers.example.com");
    host.MoveTo(owner, {25, 30});
    EXPECT_EQ(host.CurrentCursor(), platform::Cursor::Arrow);  // no link: the owner's cursor
    host.Click(owner, {25, 30});
    EXPECT_TRUE(opened.empty());

    // An empty address makes the label's own text the link, and the text colour changes to the
    // link colour checked next.
    label.SetHyperlink(L"");
    EXPECT_EQ(label.m_textColor, 0x7AD5FFu);
    host.MoveTo(owner, {26, 30});
    EXPECT_EQ(host.CurrentCursor(), platform::Cursor::Hand);
    host.Click(owner, {25, 30});
    EXPECT_EQ(label.m_url, L"https://covers.example.com");
    // Changing the text later does not change the address taken before.
    label.SetText(L"Other text");  // the address stays
    label.SetHyperlink(L"mailto:info@example.com");
    host.Click(owner, {25, 30});
    // A file address is never passed to the opener, yet the click is still reported, which makes
    // four clicks in all.
    label.SetHyperlink(L"file:///etc/passwd");  // never handed on
    host.Click(owner, {25, 30});
    EXPECT_THAT(opened,
                ::testing::ElementsAre("https://covers.example.com", "mailto:info@example.com"));
    EXPECT_THAT(owner.clicks, ::testing::ElementsAre(1363, 1363, 1363, 1363));
}

// Reuses the label fixture's owner, host and link recorder.
class HeaderTest : public LabelTest {};

TEST_F(HeaderTest, LongTextIsCutOrShortenedByItsAlignment) {
    CHeaderControl header;
    header.CreateChild(owner, 1000, Rect::from_size(10, 10, 200, 40));
    EXPECT_EQ(header.m_fontName, L"Segoe UI Light");
    std::wstring path = L"/home/user/Pictures/a very long folder name/cover.jpg";
    header.SetText(path);
    header.m_textColor = 0xFFFFFF;
    Rect left = FindColor(host, owner, header.WindowRect(), 0xFFFFFF, 80);
    EXPECT_LE(left.left, 12);
    // Left-aligned text too long for the control is cut at the right edge, 10 + 200.
    EXPECT_EQ(left.right, 210);  // cut at the edge
    EXPECT_EQ(header.WindowRect().width(), 200);

    header.m_rightAlign = true;
    header.m_pathEllipsis = true;
    header.m_font = platform::Font::FromPointSize(120, header.m_fontName);
    header.Invalidate();
    Rect right = FindColor(host, owner, header.WindowRect(), 0xFFFFFF, 80);
    EXPECT_LE(right.left, 12);
    // Right-aligned with path ellipsis, the text fits inside the edge while still starting near
    // the left.
    EXPECT_LT(right.right, 210);  // shortened in the middle, file name kept
}

}  // namespace
