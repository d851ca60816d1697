// A JPEG read from a file keeps the file's bytes beside its pixels, for a
// printed page; turns keep them, every other change of the pixels drops them.
#include <png.h>

#include <gtest/gtest.h>

#include "decode_helpers.h"
#include "temp_folder.h"

using namespace image_fixtures;

namespace {

std::string ColourJpeg(int width, int height) {
    return Jpeg(width, height, 3, std::string(static_cast<size_t>(width) * height * 3, '\x80'));
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(EncodedPicture, AJpegFileKeepsItsBytes) {
    testing_support::TempFolder folder;
    const std::string jpeg = ColourJpeg(6, 4);
    folder.WriteBytes("cover.jpg", jpeg);
    CxImage image;
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.jpg"), 3));
    ASSERT_TRUE(image.Encoded());
    EXPECT_EQ(image.Encoded()->bytes, Bytes(jpeg));
    EXPECT_EQ(image.Encoded()->width, 6);
    EXPECT_EQ(image.Encoded()->height, 4);
    EXPECT_EQ(image.EncodedLie(), platform::EncodedOrientation{});

    // A grey one too; each file its own id.
    const std::string grey = Jpeg(3, 2, 1, std::string(6, '\x40'));
    folder.WriteBytes("grey.jpg", grey);
    CxImage other;
    ASSERT_TRUE(ReadImageFile(other, folder.Path("grey.jpg"), 3));
    ASSERT_TRUE(other.Encoded());
    EXPECT_NE(other.Encoded()->id, image.Encoded()->id);

    // A copy shares them.
    CxImage copy = image;
    EXPECT_EQ(copy.Encoded(), image.Encoded());
}

TEST(EncodedPicture, TurnsKeepThemAndCountThemselves) {
    testing_support::TempFolder folder;
    folder.WriteBytes("cover.jpg", ColourJpeg(6, 4));
    CxImage image;
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.jpg"), 3));
    const auto encoded = image.Encoded();
    struct Case {
        double angle;
        int turns;
    } cases[] = {{90, 1}, {180, 3}, {-90, 2}, {360, 2}, {90, 3}};
    for (const Case& c : cases) {
        ASSERT_TRUE(TurnImage(image, c.angle)) << c.angle;
        EXPECT_EQ(image.Encoded(), encoded) << c.angle;
        EXPECT_EQ(image.EncodedLie().turns, c.turns) << c.angle;
        EXPECT_FALSE(image.EncodedLie().mirrored);
    }
    EXPECT_EQ(ImagePixelWidth(image), 4);
}

TEST(EncodedPicture, OtherChangesDropThem) {
    testing_support::TempFolder folder;
    folder.WriteBytes("cover.jpg", ColourJpeg(6, 4));
    CxImage image;
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.jpg"), 3));

    CxImage band;
    ASSERT_TRUE(CutRowBand(image, 0, 1, 6, 3, band));
    EXPECT_FALSE(band.Encoded());

    CxImage scaled = image;
    ASSERT_TRUE(ScaleImage(scaled, 3, 2, 0));
    EXPECT_FALSE(scaled.Encoded());

    CxImage cleared = image;
    ClearImage(cleared);
    EXPECT_FALSE(cleared.Encoded());

    // A failed load keeps the picture and its bytes.
    folder.WriteBytes("broken.jpg", "not a picture");
    EXPECT_FALSE(ReadImageFile(image, folder.Path("broken.jpg"), 3));
    EXPECT_TRUE(image.Encoded());

    // Another format keeps none.
    PngSpec desc;
    desc.width = 1, desc.height = 1, desc.colorType = PNG_COLOR_TYPE_GRAY;
    desc.rows = {std::string(1, '\x10')};
    folder.WriteBytes("cover.png", Png(desc));
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.png"), 4));
    EXPECT_FALSE(image.Encoded());
}

}  // namespace
