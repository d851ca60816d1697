/*
 * Tests the JPEG decoder through Decode, using pictures made by the Jpeg fixture. A 16 x 16
 * picture of four flat blocks is decoded in colour and in grey, and pixels near the block centres
 * are checked within a tolerance. Altered copies then show two things. A missing end marker or
 * trailing bytes still decode. Empty, cut, foreign or oversized data is refused and leaves the
 * image without pixels.
 */
#include <gtest/gtest.h>

#include "decode_helpers.h"

using namespace image_fixtures;

namespace {

// 16 x 16 in four flat 8 x 8 blocks, so that JPEG keeps the colours close.
std::string Quarters(int components) {
    const Rgb colors[4] = {kRed, kGreen, kBlue, kWhite};
    std::string samples;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The block number is 0 or 1 for the top half and 2 or 3 for the bottom half. So red
            // is top-left, green top-right, blue bottom-left and white bottom-right.
            const Rgb c = colors[(y / 8) * 2 + x / 8];
            if (components == 1) {
                // Grey ignores the block colour: the left half is 40 and the right half 220. That
                // is why the grey checks read (2, 2) and (13, 13).
                samples += static_cast<char>(x < 8 ? 40 : 220);
            } else {
                samples += static_cast<char>(c.red);
                samples += static_cast<char>(c.green);
                samples += static_cast<char>(c.blue);
            }
        }
    }
    return Jpeg(16, 16, components, samples);
}

}  // namespace

TEST(JpegDecoder, LoadsColourAndGrey) {
    CxImage image;
    ASSERT_TRUE(Decode(Quarters(3), platform::kImageJpeg, image));
    EXPECT_EQ(ImagePixelWidth(image), 16);
    EXPECT_EQ(ImagePixelHeight(image), 16);
    EXPECT_EQ(ImageBitDepth(image), 24);
    // Positions 3 and 12 lie inside their 8 x 8 blocks, away from the block edges. The tolerance
    // of 8 absorbs JPEG's lossy error.
    EXPECT_TRUE(SameColor(image.ColorAt(3, 3), kRed, 8));
    EXPECT_TRUE(SameColor(image.ColorAt(12, 3), kGreen, 8));
    EXPECT_TRUE(SameColor(image.ColorAt(3, 12), kBlue, 8));
    EXPECT_TRUE(SameColor(image.ColorAt(12, 12), kWhite, 8));

    ASSERT_TRUE(Decode(Quarters(1), platform::kImageJpeg, image));
    EXPECT_EQ(ImageBitDepth(image), 8);
    EXPECT_TRUE(SameColor(image.ColorAt(2, 2), Rgb{40, 40, 40}, 2));
    EXPECT_TRUE(SameColor(image.ColorAt(13, 13), Rgb{220, 220, 220}, 2));
}

TEST(JpegDecoder, AcceptsWhatLibjpegOnlyWarnsAbout) {
    const std::string good = Quarters(3);
    // Makes sure the picture ends in the EOI marker FF D9, so dropping two bytes removes exactly
    // that marker.
    ASSERT_EQ(good.substr(good.size() - 2), "\xFF\xD9");
    const std::string noEnd = good.substr(0, good.size() - 2);
    const std::string trailing = good + "trailing bytes of a download";
    for (const std::string& bytes : {noEnd, trailing}) {
        CxImage image;
        ASSERT_TRUE(Decode(bytes, platform::kImageJpeg, image));
        EXPECT_TRUE(SameColor(image.ColorAt(12, 12), kWhite, 8));
    }
}

TEST(JpegDecoder, RefusesWhatItCannotRead) {
    const std::string good = Quarters(3);
    std::string hugeSize = good;
    // The frame header's height and width: 65000 x 65000 exceeds the limit.
    const size_t sof = hugeSize.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // The SOF0 header is marker (2 bytes), length (2) and precision (1), then height at sof+5 and
    // width at sof+7, both big-endian. 0xFD 0xE8 is 65000.
    hugeSize[sof + 5] = hugeSize[sof + 7] = static_cast<char>(0xFD);
    hugeSize[sof + 6] = hugeSize[sof + 8] = static_cast<char>(0xE8);
    for (const std::string& bytes :
         {std::string(), good.substr(0, 100), std::string("not a jpeg"), hugeSize}) {
        CxImage image;
        EXPECT_FALSE(Decode(bytes, platform::kImageJpeg, image));
        EXPECT_FALSE(ImageHasPixels(image));
    }
}
