/*
 * Checks the GIF decoder on files written by the fixtures' Gif(). Each test builds a GifSpec,
 * mostly through Frame, decodes it with Decode and compares depth, size, transparent index or
 * pixels against the spec. Expected turns the spec's indices into the colours ExpectPixels
 * compares, row by row from the top.
 */
#include <gtest/gtest.h>

#include "decode_helpers.h"

using namespace image_fixtures;

namespace {

// Screen and frame share one size, so the whole image is the frame. Indices cycle through the
// palette: 5 x 3 with 2 colours gives 0,1,0,1,..., and with 32 colours only indices 0 to 14 are
// used.
GifSpec Frame(int width, int height, std::vector<Rgb> palette) {
    GifSpec desc;
    desc.screenWidth = desc.width = width;
    desc.screenHeight = desc.height = height;
    desc.palette = std::move(palette);
    for (int i = 0; i < width * height; ++i) {
        desc.indices.push_back(static_cast<uint8_t>(i % desc.palette.size()));
    }
    return desc;
}

// Green counts down from 255, so the colours differ for any count up to 256. Red wraps in the
// uint8_t cast: i = 40 gives 280, kept as 24.
std::vector<Rgb> Colors(size_t count) {
    std::vector<Rgb> colors;
    for (size_t i = 0; i < count; ++i) {
        colors.push_back(Rgb{uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3)});
    }
    return colors;
}

std::vector<Rgb> Expected(const GifSpec& desc) {
    std::vector<Rgb> out;
    for (uint8_t index : desc.indices) {
        out.push_back(desc.palette[index]);
    }
    return out;
}

}  // namespace

TEST(GifDecoder, KeepsThePaletteDepth) {
    struct Case {
        size_t colors;
        int depth;
    } const cases[] = {{2, 1}, {4, 4}, {16, 4}, {32, 8}, {256, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colors);
        const GifSpec desc = Frame(5, 3, Colors(c.colors));
        CxImage image;
        ASSERT_TRUE(Decode(Gif(desc), platform::kImageGif, image));
        EXPECT_EQ(ImageBitDepth(image), c.depth);
        EXPECT_EQ(ImagePixelWidth(image), 5);
        EXPECT_EQ(ImagePixelHeight(image), 3);
        EXPECT_EQ(image.TransparentIndex(), -1);
        ExpectPixels(image, Expected(desc));
    }
}

TEST(GifDecoder, InterlacedFramesAndTransparentIndex) {
    // Height 11 puts rows in every interlace pass: rows 0 and 8, then 4, then 2, 6 and 10, then
    // the odd rows.
    GifSpec desc = Frame(4, 11, Colors(16));
    desc.interlaced = true;
    desc.transparent = 3;
    CxImage image;
    ASSERT_TRUE(Decode(Gif(desc), platform::kImageGif, image));
    EXPECT_EQ(image.TransparentIndex(), 3);
    ExpectPixels(image, Expected(desc));
}

TEST(GifDecoder, PlacesTheFrameOnItsScreen) {
    // The frame's two pixels take indices 0 and 1 (red, blue). Index 3 is the transparent one.
    GifSpec desc = Frame(2, 1, {kRed, kBlue, kGreen, kWhite});
    desc.screenWidth = 4, desc.screenHeight = 2, desc.left = 1, desc.top = 1;
    desc.transparent = 3;
    CxImage image;
    ASSERT_TRUE(Decode(Gif(desc), platform::kImageGif, image));
    EXPECT_EQ(ImagePixelWidth(image), 4);
    EXPECT_EQ(ImagePixelHeight(image), 2);
    // Outside the frame the screen stays transparent.
    EXPECT_EQ(image.IndexAt(0, 0), 3);
    EXPECT_EQ(image.IndexAt(1, 1), 0);
    EXPECT_EQ(image.IndexAt(2, 1), 1);
    EXPECT_EQ(image.IndexAt(3, 1), 3);
}

TEST(GifDecoder, RefusesTruncatedAndForeignData) {
    const std::string good = Gif(Frame(40, 40, Colors(256)));
    // The first 13 bytes are the signature and the screen descriptor, with nothing after them.
    for (const std::string& bytes : {good.substr(0, good.size() / 2), good.substr(0, 13),
                                     std::string("GIF89a"), std::string("PNG")}) {
        CxImage image;
        EXPECT_FALSE(Decode(bytes, platform::kImageGif, image));
        EXPECT_FALSE(ImageHasPixels(image));
    }
}
