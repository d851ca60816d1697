// A picture for a printed page: reduced by area averages where it has more
// pixels than the page's dots, drawn through a transformation and a clip.
#include "platform/gfx/page_picture.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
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

namespace platform {
namespace {

// What a compressed stream holds once inflated: the rows with their
// predictor bytes.
std::string Inflated(const PageImageStream& stream) {
    std::string packed;
    EXPECT_TRUE(stream.Write([&packed](const std::uint8_t* data, size_t size) {
        packed.append(reinterpret_cast<const char*>(data), size);
        return true;
    }));
    EXPECT_EQ(packed.size(), stream.Length());
    std::string rows(1 << 16, '\0');
    uLongf size = rows.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                         reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    rows.resize(size);
    return rows;
}

// Pixels compressed once stay exactly the picture's: colour rows behind the
// Paeth predictor, palette rows as they are with their palette, a
// transparent colour as a colour-key mask; what that cannot show exactly is
// refused, to be drawn as before.
TEST(CompressedPixels, AreExactlyThePicturesPixels) {
    const Block colour(3, 2, [](int x, int y) { return MakeColor(10 * x, 20 * y, 30); });
    std::shared_ptr<const PageImageStream> rgb = CompressPixels(colour.View());
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->Width(), 3);
    EXPECT_EQ(rgb->Height(), 2);
    EXPECT_NE(rgb->Entries().find("/DeviceRGB"), std::string::npos);
    EXPECT_NE(rgb->Entries().find("/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 3"),
              std::string::npos);
    // Paeth of the first row is its left difference; of the second, the
    // difference from the pixel above (the nearest of left, above, corner).
    const std::string expected(
        "\x04\x00\x00\x1e\x0a\x00\x00\x0a\x00\x00"
        "\x04\x00\x14\x00\x00\x00\x00\x00\x00\x00",
        20);
    EXPECT_EQ(Inflated(*rgb), expected);

    const COLORREF palette[] = {0x000000, 0x0000FF, 0x00FF00, 0x0000FF};
    const std::uint8_t indices[] = {0x12, 0x30, 0x21, 0x00};  // 4 bits, 3 x 2, rows of 2 bytes
    PixelBlock indexed;
    indexed.rows = indices;
    indexed.stride = 2;
    indexed.width = 3;
    indexed.height = 2;
    indexed.bits_per_pixel = 4;
    indexed.palette = palette;
    std::shared_ptr<const PageImageStream> pal = CompressPixels(indexed);
    ASSERT_TRUE(pal);
    EXPECT_NE(pal->Entries().find("/Indexed /DeviceRGB 15 <000000FF000000FF00FF0000"),
              std::string::npos);
    EXPECT_EQ(pal->Entries().find("/Mask"), std::string::npos);
    EXPECT_EQ(Inflated(*pal), std::string("\x00\x12\x30\x00\x21\x00", 6));

    indexed.transparent = 0x00FF00;
    pal = CompressPixels(indexed);
    ASSERT_TRUE(pal);
    EXPECT_NE(pal->Entries().find("/Mask [2 2]"), std::string::npos);

    struct Refused {
        const char* what;
        PixelBlock block;
    };
    PixelBlock twoKeys = indexed;
    twoKeys.transparent = 0x0000FF;  // entries 1 and 3: no one run
    PixelBlock keyedColour = colour.View();
    keyedColour.transparent = 0x000000;
    const std::uint8_t alpha[6] = {};
    PixelBlock withAlpha = colour.View();
    withAlpha.alpha = alpha;
    withAlpha.alpha_stride = 3;
    for (const Refused& r : {Refused{"two keyed entries", twoKeys},
                             Refused{"keyed colour", keyedColour}, Refused{"alpha", withAlpha}})
        EXPECT_FALSE(CompressPixels(r.block)) << r.what;
}

}  // namespace
}  // namespace platform
