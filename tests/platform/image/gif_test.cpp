#include <gtest/gtest.h>

#include "decode_helpers.h"

using namespace image_fixtures;

namespace {

GifSpec Frame(int width, int height, std::vector<Rgb> palette) {
    GifSpec spec;
    spec.screenWidth = spec.width = width;
    spec.screenHeight = spec.height = height;
    spec.palette = std::move(palette);
    for (int i = 0; i < width * height; ++i) {
        spec.indices.push_back(static_cast<uint8_t>(i % spec.palette.size()));
    }
    return spec;
}

std::vector<Rgb> Colors(size_t count) {
    std::vector<Rgb> colors;
    for (size_t i = 0; i < count; ++i) {
        colors.push_back(Rgb{uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3)});
    }
    return colors;
}

std::vector<Rgb> Expected(const GifSpec& spec) {
    std::vector<Rgb> out;
    for (uint8_t index : spec.indices) {
        out.push_back(spec.palette[index]);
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
        const GifSpec spec = Frame(5, 3, Colors(c.colors));
        CxImage image;
        ASSERT_TRUE(Decode(Gif(spec), platform::kImageGif, image));
        EXPECT_EQ(ImageBitDepth(image), c.depth);
        EXPECT_EQ(ImagePixelWidth(image), 5);
        EXPECT_EQ(ImagePixelHeight(image), 3);
        EXPECT_EQ(image.TransparentIndex(), -1);
        ExpectPixels(image, Expected(spec));
    }
}

TEST(GifDecoder, InterlacedFramesAndTransparentIndex) {
    GifSpec spec = Frame(4, 11, Colors(16));
    spec.interlaced = true;
    spec.transparent = 3;
    CxImage image;
    ASSERT_TRUE(Decode(Gif(spec), platform::kImageGif, image));
    EXPECT_EQ(image.TransparentIndex(), 3);
    ExpectPixels(image, Expected(spec));
}

TEST(GifDecoder, PlacesTheFrameOnItsScreen) {
    GifSpec spec = Frame(2, 1, {kRed, kBlue, kGreen, kWhite});
    spec.screenWidth = 4, spec.screenHeight = 2, spec.left = 1, spec.top = 1;
    spec.transparent = 3;
    CxImage image;
    ASSERT_TRUE(Decode(Gif(spec), platform::kImageGif, image));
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
    for (const std::string& bytes : {good.substr(0, good.size() / 2), good.substr(0, 13),
                                     std::string("GIF89a"), std::string("PNG")}) {
        CxImage image;
        EXPECT_FALSE(Decode(bytes, platform::kImageGif, image));
        EXPECT_FALSE(ImageHasPixels(image));
    }
}
