/*
 * Checks how DeviceContext::DrawText and GetTextExtent place, measure, clip, shorten and underline
 * text, judged from the pixels left on a white canvas. TextCanvas gives each context one font, red
 * text and a transparent background, so every non-white pixel is ink. InkOf reduces a canvas to
 * the ink's box, count and colour flags. Render returns a canvas's raw bytes, so two drawings can
 * be compared exactly. The ellipsis tests cannot know which prefix is kept, so they render every
 * candidate with an ellipsis and accept the drawing if one matches.
 */
#include <gtest/gtest.h>

#include <string>

#include "canvas.h"

namespace platform {
namespace {

using namespace testing;

struct Ink {
    Rect box;  // bounding box of every pixel that is not white
    int pixels = 0;
    bool all_reddish = true;  // green and blue equal, red not below them
    bool some_full = false;   // at least one pixel in the full text colour
};

Ink InkOf(DeviceContext& dc) {
    const BitmapView view = *dc.Bitmap();
    Ink ink;
    // The box starts inverted, with left and top at the far edges and right and bottom at zero, so
    // the first ink pixel sets all four sides; a canvas without ink keeps this inverted box.
    ink.box = {view.width, view.height, 0, 0};
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const COLORREF c = view.PixelAt(x, y);
            if (c == kWhite) {
                continue;
            }
            ++ink.pixels;
            // Right and bottom are exclusive: a single ink pixel at (12, 20) gives the box {12,
            // 20, 13, 21}.
            ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y),
                       std::max(ink.box.right, x + 1), std::max(ink.box.bottom, y + 1)};
            // Edges blended between the text colour and white keep green equal to blue with red on
            // top; one pixel of another hue clears the flag for good, since &= never sets it back.
            ink.all_reddish &= GreenOf(c) == BlueOf(c) && RedOf(c) >= GreenOf(c);
            ink.some_full |= c == kRed;
        }
    }
    return ink;
}

DeviceContext TextCanvas(int w = 240, int h = 60) {
    DeviceContext dc = WhiteCanvas(w, h);
    dc.SelectFont(Font::FromPointSize(120, L"Segoe UI", 96));
    dc.SetTextColor(kRed);
    dc.SetBkMode(BackgroundMode::Transparent);
    return dc;
}

// The pixels of `text` drawn into {10, 10, 230, 50}, plainly by default.
std::string Render(std::wstring_view text, unsigned format = kTextNoPrefix | kTextSingleLine) {
    DeviceContext dc = TextCanvas();
    Rect r{10, 10, 230, 50};
    dc.DrawText(text, r, format);
    const BitmapView view = *dc.Bitmap();
    // Copies stride times height bytes, row padding included, so two renders compare equal only if
    // every row matches byte for byte.
    return std::string(reinterpret_cast<const char*>(view.data), view.stride * view.height);
}

TEST(Text, DrawnInTheTextColourInsideItsRectangle) {
    DeviceContext dc = TextCanvas();
    Rect r{20, 10, 200, 40};
    const int height = dc.DrawText(L"Hello, Plakato", r, 0);
    const Ink ink = InkOf(dc);
    EXPECT_GT(ink.pixels, 50);
    EXPECT_TRUE(ink.all_reddish);
    EXPECT_TRUE(ink.some_full);
    EXPECT_GE(ink.box.left, 20);
    EXPECT_GE(ink.box.top, 10);
    EXPECT_LE(ink.box.right, 200);
    EXPECT_LE(ink.box.bottom, 10 + height);
    EXPECT_EQ(height, dc.GetTextExtent(L"Hello, Plakato").height);
}

TEST(Text, ExtentMatchesTheCalculatedRectangle) {
    DeviceContext dc = TextCanvas();
    const Size extent = dc.GetTextExtent(L"Print Preview");
    EXPECT_GT(extent.width, 60);
    EXPECT_GT(extent.height, 16);
    // An empty rectangle at (5, 7): calculating grows right and bottom to the text's size and
    // leaves the top-left corner where it is.
    Rect r{5, 7, 5, 7};
    EXPECT_EQ(dc.DrawText(L"Print Preview", r, kTextCalcRect | kTextSingleLine), extent.height);
    EXPECT_EQ(r, Rect::from_size(5, 7, extent.width, extent.height));
    // An empty string measures zero wide yet still one line high.
    EXPECT_EQ(dc.GetTextExtent(L"").width, 0);
    EXPECT_EQ(dc.GetTextExtent(L"").height, extent.height);
    // Calculating draws nothing.
    EXPECT_EQ(InkOf(dc).pixels, 0);
}

TEST(Text, EndEllipsisKeepsAPrefixAndAddsTheEllipsis) {
    const std::wstring text = L"Lorem ipsum dolor sit amet, consectetur adipiscing";
    DeviceContext dc = TextCanvas();
    Rect r{10, 10, 110, 50};
    dc.DrawText(text, r, kTextNoPrefix | kTextSingleLine | kTextEndEllipsis);
    const BitmapView view = *dc.Bitmap();
    const std::string drawn(reinterpret_cast<const char*>(view.data), view.stride * view.height);
    EXPECT_LE(InkOf(dc).box.right, 110);
    bool matched = false;
    // Every proper prefix, k = 1 to size - 1, is drawn with U+2026 in the wide rectangle. Render
    // uses the same left and top, so a prefix that fits draws identically, and the loop stops at
    // the first match.
    for (size_t k = 1; k < text.size() && !matched; ++k) {
        matched = Render(text.substr(0, k) + L"\u2026") == drawn;
    }
    EXPECT_TRUE(matched);

    // Zero high but 100 wide: with the ellipsis flag the calculated width stays within those 100
    // pixels instead of growing to the whole sentence.
    Rect calc{10, 10, 110, 10};
    dc.DrawText(text, calc, kTextCalcRect | kTextSingleLine | kTextEndEllipsis);
    EXPECT_LE(calc.width(), 100);
}

TEST(Text, PathEllipsisKeepsTheLastComponent) {
    const std::wstring head = L"/home/someone/Pictures/Covers/2026";
    const std::wstring tail = L"/album.jpg";
    DeviceContext dc = TextCanvas();
    Rect r{10, 10, 160, 50};
    dc.DrawText(head + tail, r, kTextNoPrefix | kTextSingleLine | kTextPathEllipsis);
    const BitmapView view = *dc.Bitmap();
    const std::string drawn(reinterpret_cast<const char*>(view.data), view.stride * view.height);
    bool matched = false;
    // The kept part must be a prefix of the folders, then the ellipsis, then the whole file name.
    for (size_t k = 1; k < head.size() && !matched; ++k) {
        matched = Render(head.substr(0, k) + L"\u2026" + tail) == drawn;
    }
    EXPECT_TRUE(matched);
    // A path that fits is drawn as it is.
    DeviceContext fits = TextCanvas();
    Rect wide{10, 10, 230, 50};
    fits.DrawText(tail, wide, kTextNoPrefix | kTextSingleLine | kTextPathEllipsis);
    const BitmapView v2 = *fits.Bitmap();
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(v2.data), v2.stride * v2.height) ==
                Render(tail));
}

TEST(Text, WordBreakWrapsAndCalcRectMeasuresTheLines) {
    DeviceContext dc = TextCanvas();
    const int line = dc.GetTextExtent(L"x").height;
    Rect r{0, 0, 90, 0};
    const int height = dc.DrawText(L"one two three four five six", r,
                                   kTextCalcRect | kTextWordBreak | kTextEndEllipsis);
    EXPECT_GE(height, 3 * line);
    // Wrapped text covers a whole number of lines; for example, three lines of height 20 give 60.
    EXPECT_EQ(height % line, 0);
    EXPECT_EQ(r.bottom, height);
    EXPECT_LE(r.right, 90);
    // The calculated right edge stays within 90 yet passes 30, so the wrapped lines still hold
    // words.
    EXPECT_GT(r.right, 30);

    // Without word break, only line breaks start new lines.
    Rect lines{0, 0, 200, 0};
    EXPECT_EQ(dc.DrawText(L"one\ntwo", lines, kTextCalcRect), 2 * line);
    Rect single{0, 0, 200, 0};
    EXPECT_EQ(dc.DrawText(L"one\ntwo", single, kTextCalcRect | kTextSingleLine), line);
}

TEST(Text, AlignmentPlacesTheLine) {
    struct Case {
        unsigned format;
        int expected_centre_x;  // of the ink, within a few pixels
        int expected_centre_y;
    };
    // A centre of -1 marks the case checked against the bottom-right corner instead; 120 and 60
    // are the middle of the 240 by 120 canvas.
    const Case cases[] = {
        {kTextSingleLine | kTextCenter | kTextVCenter, 120, 60},
        {kTextSingleLine | kTextRight | kTextBottom, -1, -1},
    };
    for (const Case& c : cases) {
        DeviceContext dc = TextCanvas(240, 120);
        Rect r{0, 0, 240, 120};
        dc.DrawText(L"Tile", r, c.format);
        const Ink ink = InkOf(dc);
        if (c.expected_centre_x >= 0) {
            EXPECT_NEAR((ink.box.left + ink.box.right) / 2, c.expected_centre_x, 3);
            EXPECT_NEAR((ink.box.top + ink.box.bottom) / 2, c.expected_centre_y, 4);
        } else {
            EXPECT_GE(ink.box.right, 234);
            EXPECT_GE(ink.box.bottom, 100);
        }
    }
}

TEST(Text, ClippedToTheRectangleUnlessNoClip) {
    for (bool no_clip : {false, true}) {
        DeviceContext dc = TextCanvas();
        Rect r{10, 10, 40, 50};
        // The caption is far wider than the 30-pixel rectangle, so only clipping keeps the ink
        // left of x = 40.
        dc.DrawText(L"A rather long caption", r, no_clip ? kTextNoClip : 0u);
        const Ink ink = InkOf(dc);
        if (no_clip) {
            EXPECT_GT(ink.box.right, 40);
        } else {
            EXPECT_LE(ink.box.right, 40);
        }
    }
}

TEST(Text, OpaqueModeFillsTheBackground) {
    DeviceContext dc = TextCanvas();
    dc.SetBkMode(BackgroundMode::Opaque);
    dc.SetBkColor(0x00FF00);
    Rect r{10, 10, 230, 50};
    dc.DrawText(L"ii", r, kTextSingleLine);
    EXPECT_EQ(PixelAt(dc, 10, 11), 0x00FF00u);
    // The fill covers the narrow "ii" from the rectangle's left edge but not x = 229, so opaque
    // mode paints only behind the text, not the whole rectangle.
    EXPECT_EQ(PixelAt(dc, 229, 11), kWhite);
}

TEST(Text, AmpersandUnderlinesTheNextLetterUnlessNoPrefix) {
    DeviceContext dc = TextCanvas();
    Rect a{0, 0, 200, 0};
    Rect b{0, 0, 200, 0};
    dc.DrawText(L"A&&B", a, kTextCalcRect | kTextSingleLine);
    dc.DrawText(L"A&B", b, kTextCalcRect | kTextSingleLine | kTextNoPrefix);
    // With prefix processing, "&&" stands for one literal ampersand, so it measures like "A&B"
    // drawn plainly.
    EXPECT_EQ(a, b);
    Rect c{0, 0, 200, 0};
    Rect d{0, 0, 200, 0};
    dc.DrawText(L"&File", c, kTextCalcRect | kTextSingleLine);
    dc.DrawText(L"File", d, kTextCalcRect | kTextSingleLine);
    // A lone "&" is not drawn and its underline adds no size, so "&File" measures as "File".
    EXPECT_EQ(c, d);
    // The letter after "&" is underlined: "&File" is "File" plus a line.
    EXPECT_TRUE(Render(L"&File", kTextSingleLine) != Render(L"File"));
    EXPECT_TRUE(Render(L"&File", kTextSingleLine | kTextNoPrefix) != Render(L"File"));
    // Render's default format is plain, so this compares the escaped "&&File" with a literal
    // "&File".
    EXPECT_TRUE(Render(L"&&File", kTextSingleLine) == Render(L"&File"));
}

}  // namespace
}  // namespace platform
