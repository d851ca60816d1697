/*
 * Exercises the context's copying calls on memory contexts: BitBlt as a plain copy and as
 * SourcePaint's OR, StretchBlt in nearest and halftone modes, and the Bitmap view that reads
 * pixels back. Each test builds a source from filled rectangles, draws onto a white canvas, and
 * checks the pixels that the source mapping puts on each spot.
 */
#include <gtest/gtest.h>

#include "canvas.h"

namespace platform {
namespace {

using namespace testing;

// Four 2 x 2 quarters: red, blue / black, white.
DeviceContext Quarters() {
    DeviceContext dc = DeviceContext::CreateMemory(4, 4);
    dc.FillSolidRect({0, 0, 2, 2}, kRed);
    dc.FillSolidRect({2, 0, 4, 2}, kBlue);
    dc.FillSolidRect({0, 2, 2, 4}, kBlack);
    dc.FillSolidRect({2, 2, 4, 4}, kWhite);
    return dc;
}

TEST(Blit, SourceCopyMovesThePixels) {
    DeviceContext source = Quarters();
    DeviceContext dc = WhiteCanvas(8, 8);
    // Destination x 3..5, y 2..4 takes source x 1..3, y 1..3: (3,2) gets red from (1,1), (4,2)
    // blue from (2,1), (3,3) black from (1,2). The last three checks sit just left of, right of
    // and above the copied area.
    dc.BitBlt(3, 2, 3, 3, source, 1, 1);
    EXPECT_EQ(PixelAt(dc, 3, 2), kRed);
    EXPECT_EQ(PixelAt(dc, 4, 2), kBlue);
    EXPECT_EQ(PixelAt(dc, 3, 3), kBlack);
    EXPECT_EQ(PixelAt(dc, 5, 4), kWhite);
    EXPECT_EQ(PixelAt(dc, 2, 2), kWhite);
    EXPECT_EQ(PixelAt(dc, 6, 2), kWhite);
    EXPECT_EQ(PixelAt(dc, 3, 1), kWhite);
}

TEST(Blit, SourcePaintOrsEveryChannel) {
    struct Case {
        COLORREF dest, source, expected;
    };
    // White ORed with anything stays white, and black ORed with a colour gives that colour;
    // 0x0F0F0F | 0xF0F000 is 0xFFFF0F.
    const Case cases[] = {
        {kWhite, 0x123456, kWhite},      // outside a disc mask: stays white
        {kBlack, 0x123456, 0x123456},    // inside: the picture
        {0x0F0F0F, 0xF0F000, 0xFFFF0F},  // any other pair: bitwise OR
    };
    for (const Case& c : cases) {
        DeviceContext dest = DeviceContext::CreateMemory(2, 2);
        dest.FillSolidRect({0, 0, 2, 2}, c.dest);
        DeviceContext source = DeviceContext::CreateMemory(2, 2);
        source.FillSolidRect({0, 0, 2, 2}, c.source);
        dest.BitBlt(0, 0, 2, 2, source, 0, 0, RasterOp::SourcePaint);
        EXPECT_EQ(PixelAt(dest, 1, 1), c.expected) << std::hex << c.dest << " | " << c.source;
    }
}

TEST(Blit, SourcePaintHonoursOriginAndClip) {
    DeviceContext dest = DeviceContext::CreateMemory(6, 1);
    DeviceContext source = DeviceContext::CreateMemory(6, 1);
    source.FillSolidRect({0, 0, 6, 1}, kRed);
    // With the origin moved by 1, the logical clip 0..3 covers device columns 1..3, and the blit
    // from logical -1 starts at device column 0, so only columns 1..3 may turn red.
    dest.OffsetOrigin(1, 0);
    dest.IntersectClipRect({0, 0, 3, 1});
    dest.BitBlt(-1, 0, 6, 1, source, 0, 0, RasterOp::SourcePaint);
    EXPECT_EQ(RowMap(dest, 0, kRed), ".###..");
}

TEST(Blit, CopyOntoItselfUsesThePixelsFromBefore) {
    DeviceContext dc = Quarters();
    // Destination column 3 reads source column 2, which column 2 of the destination has just
    // received red over; blue at (3,0) shows the copy uses the pixels as they were before it
    // began.
    dc.BitBlt(1, 0, 3, 4, dc, 0, 0);
    EXPECT_EQ(PixelAt(dc, 1, 0), kRed);
    EXPECT_EQ(PixelAt(dc, 2, 0), kRed);
    EXPECT_EQ(PixelAt(dc, 3, 0), kBlue);
}

TEST(Blit, StretchNearestRepeatsPixels) {
    DeviceContext source = Quarters();
    DeviceContext dc = WhiteCanvas(8, 8);
    // Doubling sends destination pixel x to source pixel x / 2, so rows 0 and 1 come from source
    // row 0, rows 2 and 3 from row 1.
    dc.StretchBlt(0, 0, 8, 8, source, 0, 0, 4, 4);
    EXPECT_EQ(RowMap(dc, 0, kRed), "####....");
    EXPECT_EQ(RowMap(dc, 3, kBlue), "....####");
    EXPECT_EQ(RowMap(dc, 4, kBlack), "####....");
}

TEST(Blit, HalftoneShrinkAveragesAndSmoothsACircle) {
    DeviceContext source = DeviceContext::CreateMemory(4, 4);
    source.FillSolidRect({0, 0, 4, 4}, kWhite);
    source.FillSolidRect({0, 0, 4, 2}, kBlack);
    source.FillSolidRect({0, 2, 2, 4}, kBlack);
    DeviceContext dc = WhiteCanvas(2, 2);
    dc.SetStretchMode(StretchMode::Halftone);
    // Each destination pixel averages one 2 x 2 quarter: the top-left quarter is all black, the
    // bottom-right all white.
    dc.StretchBlt(0, 0, 2, 2, source, 0, 0, 4, 4);
    EXPECT_EQ(PixelAt(dc, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(dc, 1, 1), kWhite);

    // A large circle drawn small gets grey edge pixels where nearest would
    // give only black and white.
    DeviceContext big = DeviceContext::CreateMemory(200, 200);
    big.FillSolidRect({0, 0, 200, 200}, kWhite);
    big.SelectBrush(Brush::Solid(kBlack));
    big.Ellipse(0, 0, 200, 200);
    DeviceContext small = WhiteCanvas(20, 20);
    small.SetStretchMode(StretchMode::Halftone);
    // Each small pixel averages a 10 x 10 block; blocks across the disc's edge mix black and
    // white, the centre block lies inside the disc and the corner block outside it.
    small.StretchBlt(0, 0, 20, 20, big, 0, 0, 200, 200);
    int greys = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const COLORREF c = PixelAt(small, x, y);
            greys += (c != kWhite && c != kBlack) ? 1 : 0;
        }
    }
    EXPECT_GT(greys, 10);
    EXPECT_EQ(PixelAt(small, 10, 10), kBlack);
    EXPECT_EQ(PixelAt(small, 0, 0), kWhite);
}

TEST(Blit, NothingHappensForEmptySizesOrAContextThatIsNotOk) {
    DeviceContext source = Quarters();
    DeviceContext broken = DeviceContext::CreateMemory(0, 0);
    DeviceContext dc = WhiteCanvas(4, 4);
    // A zero width, a negative source width, a broken source and a broken destination must each
    // leave the canvas white.
    dc.BitBlt(0, 0, 0, 4, source, 0, 0);
    dc.StretchBlt(0, 0, 4, 4, source, 0, 0, -4, 4);
    dc.BitBlt(0, 0, 4, 4, broken, 0, 0);
    broken.BitBlt(0, 0, 4, 4, source, 0, 0);
    EXPECT_EQ(RowMap(dc, 0, kWhite), "####");
}

TEST(Blit, BitmapViewReadsTheMemoryContext) {
    DeviceContext dc = Quarters();
    const std::optional<BitmapView> view = dc.Bitmap();
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->width, 4);
    EXPECT_EQ(view->height, 4);
    EXPECT_EQ(view->PixelAt(3, 0), kBlue);
    EXPECT_EQ(dc.BitmapSize(), (Size{4, 4}));
}

}  // namespace
}  // namespace platform
