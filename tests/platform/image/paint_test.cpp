/*
 * Tests painting CxImage pictures onto memory device contexts filled with a known background, and
 * reading a device context back into a picture. PaintImageKeyed stretches the picture to a
 * rectangle and leaves out the transparent index without blending alpha. PaintImageBlended draws
 * at the picture's own size and mixes alpha. ImageFromBitmap copies the memory bitmap into a
 * 24-bit picture. Results are read back as COLORREF values through the context's bitmap.
 */
#include <gtest/gtest.h>

#include "decode_helpers.h"
#include "platform/gfx/device_context.h"

using namespace image_fixtures;

namespace {

// A COLORREF is 0x00BBGGRR, so this is red 0x99, green 0x66, blue 0x33. The ImageFromBitmap test
// reads it back that way.
constexpr COLORREF kBackground = 0x336699;

platform::DeviceContext Canvas(int width, int height) {
    platform::DeviceContext dc = platform::DeviceContext::CreateMemory(width, height);
    dc.FillSolidRect(platform::Rect{0, 0, width, height}, kBackground);
    return dc;
}

COLORREF At(platform::DeviceContext& dc, int x, int y) {
    return dc.Bitmap()->PixelAt(x, y);
}

// 2 x 1 palette picture: red, then the transparent index.
CxImage KeyedPicture() {
    CxImage image;
    EXPECT_TRUE(image.Create(2, 1, 8));
    // Entry 0 paints as COLORREF 0x0000FF, pure red.
    image.Palette()[0] = platform::PaletteColor{0, 0, 255};
    image.Palette()[1] = platform::PaletteColor{0, 255, 0};
    image.Row(0)[0] = 0;
    image.Row(0)[1] = 1;
    image.SetTransparentIndex(1);
    return image;
}

// 2 x 1 true-colour picture: white, then half-transparent black.
CxImage AlphaPicture() {
    CxImage image;
    EXPECT_TRUE(image.Create(2, 1, 24));
    std::memset(image.Row(0), 255, 3);
    std::memset(image.Row(0) + 3, 0, 3);
    image.CreateAlpha();
    image.AlphaRow(0)[1] = 128;
    return image;
}

}  // namespace

TEST(PaintImage, KeyedStretchesAndLeavesOutTheTransparentColour) {
    platform::DeviceContext dc = Canvas(6, 4);
    // The 2 x 1 picture is drawn at (1, 1) at size 4 x 2, so each source pixel covers 2 x 2. Red
    // fills x 1 and 2; the transparent pixel leaves x 3 and 4 as background.
    ASSERT_TRUE(PaintImageKeyed(KeyedPicture(), dc, 1, 1, 4, 2));
    EXPECT_EQ(At(dc, 0, 1), kBackground);
    EXPECT_EQ(At(dc, 1, 1), 0x0000FFu);  // red, doubled in both directions
    EXPECT_EQ(At(dc, 2, 2), 0x0000FFu);
    EXPECT_EQ(At(dc, 3, 1), kBackground);  // the transparent half
    EXPECT_EQ(At(dc, 4, 2), kBackground);
    EXPECT_EQ(At(dc, 5, 1), kBackground);

    // Keyed drawing does not blend alpha.
    platform::DeviceContext opaque = Canvas(2, 1);
    ASSERT_TRUE(PaintImageKeyed(AlphaPicture(), opaque, 0, 0, 2, 1));
    // The half-transparent black pixel lands fully black.
    EXPECT_EQ(At(opaque, 1, 0), 0x000000u);

    CxImage empty;
    EXPECT_FALSE(PaintImageKeyed(empty, dc, 0, 0, 2, 2));
}

TEST(PaintImage, BlendedMixesAlphaAtItsOwnSize) {
    platform::DeviceContext dc = Canvas(4, 2);
    dc.FillSolidRect(platform::Rect{0, 0, 4, 2}, 0xFFFFFF);
    // The picture lands at (1, 0) at 2 x 1. Alpha 128 black over white leaves about 255 * (1 -
    // 128/255) = 127 in each channel.
    ASSERT_TRUE(PaintImageBlended(AlphaPicture(), dc, 1, 0));
    EXPECT_EQ(At(dc, 1, 0), 0xFFFFFFu);
    const COLORREF mixed = At(dc, 2, 0);  // half black over white
    EXPECT_NEAR(platform::RedOf(mixed), 127, 2);
    EXPECT_NEAR(platform::BlueOf(mixed), 127, 2);
    EXPECT_EQ(At(dc, 1, 1), 0xFFFFFFu);  // own size: one row only

    platform::DeviceContext keyed = Canvas(2, 1);
    // With the last argument true, the transparent index leaves the background visible.
    ASSERT_TRUE(PaintImageBlended(KeyedPicture(), keyed, 0, 0, -1, -1, true));
    EXPECT_EQ(At(keyed, 0, 0), 0x0000FFu);
    EXPECT_EQ(At(keyed, 1, 0), kBackground);
}

TEST(PaintImage, ImageFromBitmapTakesTheMemoryBitmap) {
    platform::DeviceContext dc = Canvas(3, 2);
    dc.SetPixel(2, 1, 0x112233);
    CxImage image;
    ASSERT_TRUE(ImageFromBitmap(image, dc));
    EXPECT_EQ(ImagePixelWidth(image), 3);
    EXPECT_EQ(ImagePixelHeight(image), 2);
    EXPECT_EQ(ImageBitDepth(image), 24);
    // The background 0x336699 reads back as red 0x99, green 0x66, blue 0x33. SetPixel's 0x112233
    // reads back as red 0x33, green 0x22, blue 0x11.
    EXPECT_TRUE(SameColor(image.ColorAt(0, 0), Rgb{0x99, 0x66, 0x33}));
    EXPECT_TRUE(SameColor(image.ColorAt(2, 1), Rgb{0x33, 0x22, 0x11}));

    // Round trip: the picture painted back lands on the same pixels.
    platform::DeviceContext copy = Canvas(3, 2);
    copy.FillSolidRect(platform::Rect{0, 0, 3, 2}, 0);
    // The copy canvas is cleared to black first, so any background colour seen afterwards must
    // have come from the picture.
    ASSERT_TRUE(PaintImageKeyed(image, copy, 0, 0, 3, 2));
    EXPECT_EQ(At(copy, 2, 1), 0x112233u);
    EXPECT_EQ(At(copy, 1, 0), kBackground);
}
