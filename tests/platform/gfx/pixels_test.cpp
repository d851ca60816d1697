/*
 * Checks DrawPixels, which maps a PixelBlock of raw rows into a destination rectangle of the
 * context. The block's fields decide how its bytes are read: byte order, bits per pixel with a
 * palette, a transparent colour to skip and an optional alpha plane. The stretch mode chooses
 * between repeating pixels and smoothing them, and clip, origin and malformed blocks are checked
 * as for other drawing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace platform {
namespace {

using namespace testing;

// Two pixels, red then blue, as B,G,R bytes.
const std::uint8_t kRedBlueBgr[] = {0, 0, 255, 255, 0, 0};

TEST(Pixels, NearestStretchesRowsIntoTheDestination) {
    PixelBlock block{.rows = kRedBlueBgr, .stride = 6, .width = 2, .height = 1};
    DeviceContext dc = WhiteCanvas(8, 2);
    // Six destination columns for two source pixels give each three: red on 1..3, blue on 4..6;
    // the one source row fills both destination rows.
    dc.DrawPixels(block, {1, 0, 7, 2}, StretchMode::Nearest);
    EXPECT_EQ(RowMap(dc, 0, kRed), ".###....");
    EXPECT_EQ(RowMap(dc, 1, kBlue), "....###.");
}

TEST(Pixels, ByteOrderAndPaletteDepths) {
    const std::uint8_t rgb[] = {255, 0, 0, 0, 0, 255};
    const COLORREF palette[] = {kRed, kGreen, kBlue, kBlack};
    // One bit per pixel reads the high bit first: bits 0 then 1 give palette entries red then
    // green.
    const std::uint8_t one_bit[] = {0b01000000};
    // With 4 bits the high nibble is the left pixel: 0x21 gives entry 2, blue, then entry 1,
    // green.
    const std::uint8_t four_bit[] = {0x21};
    const std::uint8_t eight_bit[] = {2, 7};  // 7 lies beyond the palette: black
    struct Case {
        const char* name;
        PixelBlock block;
        COLORREF left, right;
    };
    const Case cases[] = {
        {"rgb",
         {.rows = rgb, .stride = 6, .width = 2, .height = 1, .order = PixelBlock::Order::Rgb},
         kRed,
         kBlue},
        {"1 bit",
         {.rows = one_bit,
          .stride = 1,
          .width = 2,
          .height = 1,
          .bits_per_pixel = 1,
          .palette = palette},
         kRed,
         kGreen},
        {"4 bit",
         {.rows = four_bit,
          .stride = 1,
          .width = 2,
          .height = 1,
          .bits_per_pixel = 4,
          .palette = palette},
         kBlue,
         kGreen},
        {"8 bit",
         {.rows = eight_bit,
          .stride = 2,
          .width = 2,
          .height = 1,
          .bits_per_pixel = 8,
          .palette = palette},
         kBlue,
         kBlack},
    };
    for (const Case& c : cases) {
        DeviceContext dc = WhiteCanvas(2, 1);
        dc.DrawPixels(c.block, {0, 0, 2, 1}, StretchMode::Nearest);
        EXPECT_EQ(PixelAt(dc, 0, 0), c.left) << c.name;
        EXPECT_EQ(PixelAt(dc, 1, 0), c.right) << c.name;
    }
}

TEST(Pixels, TransparentColourIsLeftOut) {
    PixelBlock block{
        .rows = kRedBlueBgr, .stride = 6, .width = 2, .height = 1, .transparent = kBlue};
    DeviceContext dc = WhiteCanvas(4, 1);
    dc.DrawPixels(block, {0, 0, 4, 1}, StretchMode::Nearest);
    // Each source pixel covers two columns; the blue pair is skipped, so the white canvas shows
    // through.
    EXPECT_EQ(RowMap(dc, 0, kRed), "##..");
    EXPECT_EQ(RowMap(dc, 0, kWhite), "..##");
}

TEST(Pixels, AlphaIsBlendedOverTheBackground) {
    const std::uint8_t black[] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::uint8_t alpha[] = {0, 128, 255};
    PixelBlock block{
        .rows = black, .stride = 9, .width = 3, .height = 1, .alpha = alpha, .alpha_stride = 3};
    for (StretchMode mode : {StretchMode::Nearest, StretchMode::Halftone}) {
        DeviceContext dc = WhiteCanvas(3, 1);
        // Alpha 0 keeps the white background, 255 gives the black pixel, and 128 blends to about
        // 255 * (255 - 128) / 255 = 127, in both stretch modes.
        dc.DrawPixels(block, {0, 0, 3, 1}, mode);
        EXPECT_EQ(PixelAt(dc, 0, 0), kWhite);
        const int half = RedOf(PixelAt(dc, 1, 0));
        EXPECT_NEAR(half, 127, 2);
        EXPECT_EQ(PixelAt(dc, 2, 0), kBlack);
    }
}

TEST(Pixels, SmoothEnlargingBlendsNeighbours) {
    const std::uint8_t black_white[] = {0, 0, 0, 255, 255, 255};
    PixelBlock block{.rows = black_white, .stride = 6, .width = 2, .height = 1};
    DeviceContext dc = WhiteCanvas(8, 1);
    // Only the end pixels keep the source colours; the middle column must lie strictly between
    // them.
    dc.DrawPixels(block, {0, 0, 8, 1}, StretchMode::Halftone);
    EXPECT_EQ(PixelAt(dc, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(dc, 7, 0), kWhite);
    const int middle = RedOf(PixelAt(dc, 4, 0));
    EXPECT_GT(middle, 20);
    EXPECT_LT(middle, 235);
}

TEST(Pixels, SmoothShrinkingOfALargeBlockAverages) {
    // 400 x 400 of one-pixel black and white stripes: grey when shrunk.
    std::vector<std::uint8_t> stripes(400 * 400 * 3);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            const std::uint8_t v = (x % 2) ? 255 : 0;
            for (int c = 0; c < 3; ++c) {
                stripes[(y * 400 + x) * 3 + c] = v;
            }
        }
    }
    PixelBlock block{.rows = stripes.data(), .stride = 1200, .width = 400, .height = 400};
    DeviceContext dc = WhiteCanvas(10, 10);
    // Each destination pixel covers 40 x 40 source pixels, 20 black columns and 20 white, so the
    // average is about 128.
    dc.DrawPixels(block, {0, 0, 10, 10}, StretchMode::Halftone);
    EXPECT_NEAR(RedOf(PixelAt(dc, 5, 5)), 128, 3);
}

TEST(Pixels, OnlyTheVisiblePartIsWorkedOnAndClipHolds) {
    PixelBlock block{.rows = kRedBlueBgr, .stride = 6, .width = 2, .height = 1};
    DeviceContext dc = WhiteCanvas(4, 1);
    dc.IntersectClipRect({1, 0, 3, 1});
    // A destination far larger than the context stays cheap.
    dc.DrawPixels(block, {-100000, 0, 100004, 1}, StretchMode::Nearest);
    EXPECT_EQ(RowMap(dc, 0, kWhite), "#..#");
    EXPECT_EQ(PixelAt(dc, 1, 0), kRed);
    EXPECT_EQ(PixelAt(dc, 2, 0), kBlue);
}

TEST(Pixels, OriginMovesOpaqueAndBlendedBlocksAlike) {
    const std::uint8_t opaque[] = {255};
    for (const std::uint8_t* alpha : {static_cast<const std::uint8_t*>(nullptr), opaque}) {
        PixelBlock block{.rows = kRedBlueBgr, .stride = 6, .width = 2, .height = 1};
        block.alpha = alpha;  // one fully opaque pixel row is read for both
        block.width = 1;
        DeviceContext dc = WhiteCanvas(6, 2);
        dc.OffsetOrigin(2, 1);
        // Width 1 keeps only the red pixel; the origin (2,1) moves destination x 0..2 to device
        // columns 2..4 on row 1, with or without the alpha plane.
        dc.DrawPixels(block, {0, 0, 3, 1}, StretchMode::Nearest);
        EXPECT_EQ(RowMap(dc, 1, kRed), "..###.") << (alpha ? "blended" : "opaque");
        EXPECT_EQ(RowMap(dc, 0, kRed), "......");
    }
}

TEST(Pixels, MalformedBlocksDrawNothing) {
    const PixelBlock cases[] = {
        {.rows = nullptr, .stride = 6, .width = 2, .height = 1},
        {.rows = kRedBlueBgr, .stride = 6, .width = 0, .height = 1},
        {.rows = kRedBlueBgr, .stride = 6, .width = 2, .height = 1, .bits_per_pixel = 16},
    };
    for (const PixelBlock& block : cases) {
        DeviceContext dc = WhiteCanvas(2, 1);
        // A null row pointer, a zero width and 16 bits per pixel must each leave both pixels
        // white.
        dc.DrawPixels(block, {0, 0, 2, 1}, StretchMode::Nearest);
        EXPECT_EQ(RowMap(dc, 0, kWhite), "##");
    }
}

}  // namespace
}  // namespace platform
