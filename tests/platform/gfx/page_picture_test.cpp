// A picture for a printed page: reduced by area averages where it has more
// pixels than the page's dots, drawn through a transformation and a clip.
#include "platform/gfx/page_picture.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

// Rows of 24-bit pixels, blue green red, made of `color(x, y)`.
struct Block {
    template <typename F>
    Block(int w, int h, F color) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 3) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = color(x, y);
                uint8_t* p = &bytes[(static_cast<size_t>(y) * w + x) * 3];
                p[0] = BlueOf(c);
                p[1] = GreenOf(c);
                p[2] = RedOf(c);
            }
    }
    PixelBlock View() const {
        PixelBlock b;
        b.rows = bytes.data();
        b.stride = width * 3;
        b.width = width;
        b.height = height;
        return b;
    }
    int width;
    int height;
    std::vector<uint8_t> bytes;
};

TEST(PagePicture, ReducesToAtMostTheGivenSizeByAreaAverages) {
    // Columns black and white in turn, rows of one colour: halved across,
    // each pixel averages one black and one white column.
    Block block(8, 2, [](int x, int) { return x % 2 ? 0xFFFFFF : 0x000000; });
    const PagePicture picture = PagePicture::FromPixels(block.View(), 4, 5);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), 8);  // placement keeps to the block's pixels
    EXPECT_EQ(picture.height(), 2);

    DeviceContext dc = DeviceContext::CreateMemory(4, 2);
    picture.Draw(dc, {0, 0, 8, 2}, {0, 0, 4, 2}, PictureClip::Rect({0, 0, 4, 2}));
    std::optional<BitmapView> pixels = dc.Bitmap();
    ASSERT_TRUE(pixels);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const COLORREF c = pixels->PixelAt(x, y);
            EXPECT_NEAR(RedOf(c), 128, 1) << x << "," << y;
            EXPECT_NEAR(BlueOf(c), 128, 1) << x << "," << y;
        }
}

TEST(PagePicture, AThirdOfTheRowsAveragesUnevenShares) {
    // Three rows into two: the middle row is shared half and half.
    Block block(1, 3, [](int, int y) { return y == 1 ? 0xFFFFFF : 0x000000; });
    const PagePicture picture = PagePicture::FromPixels(block.View(), 1, 2);
    ASSERT_TRUE(picture.ok());
    DeviceContext dc = DeviceContext::CreateMemory(1, 2);
    picture.Draw(dc, {0, 0, 1, 3}, {0, 0, 1, 2}, PictureClip::Rect({0, 0, 1, 2}));
    std::optional<BitmapView> pixels = dc.Bitmap();
    ASSERT_TRUE(pixels);
    EXPECT_NEAR(RedOf(pixels->PixelAt(0, 0)), 85, 1);  // 1/2 of a white row in 3/2 rows
    EXPECT_NEAR(RedOf(pixels->PixelAt(0, 1)), 85, 1);
}

TEST(PagePicture, TheClipCutsTheRing) {
    Block block(40, 40, [](int, int) { return 0x0000FF; });
    const PagePicture picture = PagePicture::FromPixels(block.View(), 40, 40);
    ASSERT_TRUE(picture.ok());
    DeviceContext dc = DeviceContext::CreateMemory(40, 40);
    dc.FillSolidRect({0, 0, 40, 40}, 0xFFFFFF);
    picture.Draw(dc, {0, 0, 40, 40}, {0, 0, 40, 40},
                 PictureClip::Ring({0, 0, 40, 40}, {10, 10, 30, 30}));
    std::optional<BitmapView> pixels = dc.Bitmap();
    ASSERT_TRUE(pixels);
    struct Point {
        int x, y;
        COLORREF color;
    } points[] = {
        {1, 1, 0xFFFFFF},  {20, 20, 0xFFFFFF}, {38, 38, 0xFFFFFF},
        {5, 20, 0x0000FF}, {35, 20, 0x0000FF}, {20, 5, 0x0000FF},
    };
    for (const Point& p : points)
        EXPECT_EQ(pixels->PixelAt(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(PagePicture, OnlyPagesKeepPicturesAtTheirOwnResolution) {
    DeviceContext memory = DeviceContext::CreateMemory(4, 4);
    EXPECT_FALSE(IsVectorPage(memory));
    cairo_surface_t* pdf = cairo_pdf_surface_create(nullptr, 72, 72);
    {
        DeviceContext page(pdf, 72.0 / 600);
        EXPECT_TRUE(IsVectorPage(page));
    }
    cairo_surface_destroy(pdf);
}

TEST(PagePicture, NothingFromNothing) {
    EXPECT_FALSE(PagePicture::FromPixels(PixelBlock{}, 10, 10).ok());
    Block block(2, 2, [](int, int) { return 0; });
    EXPECT_FALSE(PagePicture::FromPixels(block.View(), 0, 10).ok());
    EXPECT_FALSE(PagePicture::FromJpeg(nullptr, {}, 10, 10, false, 0, 1).ok());
}

}  // namespace
}  // namespace platform
