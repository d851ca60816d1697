/*
 * Tests the PNG decoder with pictures built through libpng by the Png fixture. A table covers each
 * colour type and bit depth and gives, for each, the decoded depth, whether alpha appears and the
 * expected colours. Further tests check alpha values and tRNS transparency. They also check that
 * interlaced pictures decode to the same rows as plain ones, and that damaged or cut files are
 * refused and leave no pixels.
 */
#include <png.h>

#include <gtest/gtest.h>

#include "decode_helpers.h"

using namespace image_fixtures;

namespace {

PngSpec Desc(int width, int height, int colorType, int bitDepth, std::vector<std::string> rows) {
    PngSpec desc;
    desc.width = width, desc.height = height, desc.colorType = colorType;
    desc.bitDepth = bitDepth, desc.rows = std::move(rows);
    return desc;
}

Rgb G(int v) {
    return Rgb{uint8_t(v), uint8_t(v), uint8_t(v)};
}

}  // namespace

TEST(PngDecoder, LoadsEveryColourTypeAndDepth) {
    struct Case {
        const char* name;
        PngSpec desc;
        int depth;
        bool alpha;
        std::vector<Rgb> pixels;
    };
    std::vector<Case> cases;

    // The top bits 1, 0, 1 pick entries blue, red, blue, and the picture stays at depth 1.
    PngSpec p1 = Desc(3, 1, PNG_COLOR_TYPE_PALETTE, 1, {Bytes({0b10100000})});
    p1.palette = {kRed, kBlue};
    cases.push_back({"palette 1 bit", p1, 1, false, {kBlue, kRed, kBlue}});

    // The 2-bit pairs 3, 2, 1 give green, red and white; the fourth pair is padding. A 2-bit
    // picture is widened to depth 4.
    PngSpec p2 = Desc(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {Bytes({0b11100100})});
    p2.palette = {kBlack, kWhite, kRed, kGreen};
    cases.push_back({"palette 2 bit", p2, 4, false, {kGreen, kRed, kWhite}});

    // The nibbles 2, 3 and 4 index kPalette; the final 0 nibble is padding.
    PngSpec p4 = Desc(3, 1, PNG_COLOR_TYPE_PALETTE, 4, {Bytes({0x23, 0x40})});
    p4.palette = kPalette;
    cases.push_back({"palette 4 bit", p4, 4, false, {kRed, kGreen, kBlue}});

    PngSpec p8 = Desc(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {Bytes({5, 0, 1})});
    p8.palette = kPalette;
    cases.push_back({"palette 8 bit", p8, 8, false, {kGrey, kBlack, kWhite}});

    // Bits 0 and 1 become black and white at depth 1.
    cases.push_back({"grey 1 bit",
                     Desc(2, 1, PNG_COLOR_TYPE_GRAY, 1, {Bytes({0b01000000})}),
                     1,
                     false,
                     {G(0), G(255)}});
    // Two-bit grey levels are multiplied by 85, so 0 to 3 become 0, 85, 170 and 255, stored at
    // depth 4.
    cases.push_back({"grey 2 bit",
                     Desc(4, 1, PNG_COLOR_TYPE_GRAY, 2, {Bytes({0b00011011})}),
                     4,
                     false,
                     {G(0), G(85), G(170), G(255)}});
    // Four-bit levels are multiplied by 17, so 0 and 15 become 0 and 255.
    cases.push_back({"grey 4 bit",
                     Desc(2, 1, PNG_COLOR_TYPE_GRAY, 4, {Bytes({0x0F})}),
                     4,
                     false,
                     {G(0), G(255)}});
    cases.push_back({"grey 8 bit",
                     Desc(2, 1, PNG_COLOR_TYPE_GRAY, 8, {Bytes({7, 200})}),
                     8,
                     false,
                     {G(7), G(200)}});
    // Sixteen-bit grey keeps the high byte: 0x1234 becomes 0x12 at depth 8.
    cases.push_back({"grey 16 bit",
                     Desc(1, 1, PNG_COLOR_TYPE_GRAY, 16, {Bytes({0x12, 0x34})}),
                     8,
                     false,
                     {G(0x12)}});
    cases.push_back({"grey alpha",
                     Desc(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {Bytes({90, 20})}),
                     8,
                     true,
                     {G(90)}});
    cases.push_back({"rgb 8 bit",
                     Desc(2, 1, PNG_COLOR_TYPE_RGB, 8, {Bytes({255, 0, 0, 0, 0, 255})}),
                     24,
                     false,
                     {kRed, kBlue}});
    // The high bytes of 0xFF01, 0x8002 and 0x0003 give 255, 128 and 0.
    cases.push_back({"rgb 16 bit",
                     Desc(1, 1, PNG_COLOR_TYPE_RGB, 16, {Bytes({0xFF, 1, 0x80, 2, 0, 3})}),
                     24,
                     false,
                     {Rgb{255, 128, 0}}});
    cases.push_back({"rgba 8 bit",
                     Desc(1, 1, PNG_COLOR_TYPE_RGBA, 8, {Bytes({0, 255, 0, 77})}),
                     24,
                     true,
                     {kGreen}});
    // The 16-bit channels 0, 0, 0xFF00 give blue, and alpha 0x4000 makes an alpha plane.
    cases.push_back({"rgba 16 bit",
                     Desc(1, 1, PNG_COLOR_TYPE_RGBA, 16, {Bytes({0, 0, 0, 0, 0xFF, 0, 0x40, 0})}),
                     24,
                     true,
                     {kBlue}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage image;
        ASSERT_TRUE(Decode(Png(c.desc), platform::kImagePng, image));
        EXPECT_EQ(ImagePixelWidth(image), c.desc.width);
        EXPECT_EQ(ImagePixelHeight(image), c.desc.height);
        EXPECT_EQ(ImageBitDepth(image), c.depth);
        EXPECT_EQ(image.HasAlpha(), c.alpha);
        ExpectPixels(image, c.pixels);
    }
}

TEST(PngDecoder, KeepsAlphaValues) {
    CxImage image;
    ASSERT_TRUE(Decode(Png(Desc(2, 1, PNG_COLOR_TYPE_RGBA, 8, {Bytes({1, 2, 3, 0, 4, 5, 6, 200})})),
                       platform::kImagePng, image));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.AlphaRow(0)[0], 0);
    EXPECT_EQ(image.AlphaRow(0)[1], 200);
}

TEST(PngDecoder, TransparencyChunks) {
    // One clear palette entry is a transparent colour; partial ones need alpha.
    PngSpec keyed = Desc(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {Bytes({0, 1})});
    keyed.palette = {kRed, kBlue};
    keyed.paletteAlpha = {255, 0};
    CxImage image;
    ASSERT_TRUE(Decode(Png(keyed), platform::kImagePng, image));
    EXPECT_EQ(image.TransparentIndex(), 1);
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(ImageBitDepth(image), 8);

    PngSpec partial = keyed;
    // A partial alpha cannot be a single index, so an alpha plane is made. Entry 1 lies past the
    // one-entry tRNS list and reads as opaque 255.
    partial.paletteAlpha = {100};
    ASSERT_TRUE(Decode(Png(partial), platform::kImagePng, image));
    EXPECT_EQ(image.TransparentIndex(), -1);
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.AlphaRow(0)[0], 100);
    EXPECT_EQ(image.AlphaRow(0)[1], 255);

    PngSpec grey = Desc(2, 1, PNG_COLOR_TYPE_GRAY, 8, {Bytes({9, 10})});
    // Grey level 10 is the transparent one. At 8-bit grey the level doubles as the transparent
    // index.
    grey.transparentGrey = 10;
    ASSERT_TRUE(Decode(Png(grey), platform::kImagePng, image));
    EXPECT_EQ(image.TransparentIndex(), 10);
}

TEST(PngDecoder, InterlacedPicturesMatchPlainOnes) {
    for (int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA, PNG_COLOR_TYPE_GRAY}) {
        const int channels = colorType == PNG_COLOR_TYPE_RGB    ? 3
                             : colorType == PNG_COLOR_TYPE_RGBA ? 4
                                                                : 1;
        PngSpec desc = Desc(11, 9, colorType, 8, {});
        for (int y = 0; y < 9; ++y) {
            std::string row;
            for (int x = 0; x < 11 * channels; ++x) {
                // The values change with both x and y, so a row misplaced by deinterlacing would
                // differ.
                row += static_cast<char>((x * 23 + y * 41) & 0xFF);
            }
            desc.rows.push_back(row);
        }
        CxImage plain, interlaced;
        ASSERT_TRUE(Decode(Png(desc), platform::kImagePng, plain));
        desc.interlaced = true;
        ASSERT_TRUE(Decode(Png(desc), platform::kImagePng, interlaced));
        for (int y = 0; y < 9; ++y) {
            // Compares the full stored row of Stride() bytes.
            ASSERT_EQ(0, std::memcmp(plain.Row(y), interlaced.Row(y), plain.Stride())) << y;
        }
        EXPECT_EQ(plain.HasAlpha(), interlaced.HasAlpha());
    }
}

TEST(PngDecoder, RefusesDamagedFiles) {
    const std::string good =
        Png(Desc(2, 2, PNG_COLOR_TYPE_RGB, 8, {std::string(6, 'a'), std::string(6, 'b')}));
    std::string badCrc = good;
    // Byte 20 lies inside the IHDR data: 8 bytes of signature, 4 of length and 4 of type come
    // first. Flipping it makes the chunk's CRC fail.
    badCrc[20] ^= 1;  // inside the header chunk
    std::string badSignature = good;
    badSignature[1] = 'Q';
    // The inputs are: half the file; 30 bytes, which end before the header chunk does at byte 33;
    // a bad CRC; a bad signature; and nothing at all.
    for (const std::string& bytes : {good.substr(0, good.size() / 2), good.substr(0, 30), badCrc,
                                     badSignature, std::string()}) {
        CxImage image;
        EXPECT_FALSE(Decode(bytes, platform::kImagePng, image));
        EXPECT_FALSE(ImageHasPixels(image));
    }
}
