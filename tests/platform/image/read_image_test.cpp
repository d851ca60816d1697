/*
 * Tests the image loaders: ReadImageFile with a format id, ReadImageResource through a pluggable
 * resource source, the PixelBlockFits size check and the byte reader ImageInput. Sample PNG and
 * BMP files are built in memory by the fixture helpers, written to a temporary folder and read
 * back, and the loaded pixels are compared with ExpectPixels. A recurring rule is that a failed
 * read leaves the picture already in the CxImage unchanged, so each failure case is followed by a
 * check of the old width and pixels.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

#include "decode_helpers.h"
#include "platform/image/image_resources.h"
#include "temp_folder.h"

using namespace image_fixtures;

namespace {

// A 2x1 RGB PNG of one six-byte row, three bytes per pixel; the tests expect it to load as the
// pixels kRed then kBlue.
std::string SmallPng() {
    PngSpec desc;
    desc.width = 2, desc.height = 1, desc.colorType = PNG_COLOR_TYPE_RGB;
    desc.rows = {std::string("\xFF\0\0\0\0\xFF", 6)};
    return Png(desc);
}

// A 1x1 24-bit BMP. A 24-bit row of one pixel holds three bytes and is padded to four, which is
// why the pixel data is four bytes long.
std::string SmallBmp() {
    DibSpec desc;
    desc.width = 1, desc.height = 1, desc.bitCount = 24;
    desc.pixels = std::string("\0\xFF\0\0", 4);  // green, padded
    return BmpFile(desc);
}

}  // namespace

TEST(ReadImageFile, OnlyTheNamedDecoderIsTried) {
    testing_support::TempFolder folder;
    folder.WriteBytes("cover.png", SmallPng());
    folder.WriteBytes("cover.bmp", SmallBmp());
    CxImage image;
    // Format id 4 reads the PNG; the BMP in the same folder is not involved.
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.png"), 4));
    EXPECT_EQ(ImagePixelWidth(image), 2);
    ExpectPixels(image, {kRed, kBlue});

    // Wrong or unknown format ids fail and keep the picture.
    for (int format : {0, 1, 2, 3, 5, 99999, -1}) {
        // Every id other than 4 must fail on the PNG, including negative and very large ids; each
        // failing id is printed on error.
        EXPECT_FALSE(ReadImageFile(image, folder.Path("cover.png"), format)) << format;
    }
    EXPECT_EQ(ImagePixelWidth(image), 2);
    ExpectPixels(image, {kRed, kBlue});

    // Id 1 reads the BMP, replacing the PNG picture with the single green pixel.
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.bmp"), 1));
    ExpectPixels(image, {kGreen});
}

TEST(ReadImageFile, FailureKeepsThePicture) {
    testing_support::TempFolder folder;
    const std::string png = SmallPng();
    // Half of a valid PNG gives a file that starts correctly but ends early.
    folder.WriteBytes("half.png", png.substr(0, png.size() / 2));
    folder.WriteBytes("empty.png", "");
    CxImage image;
    // Skipping the 14-byte BMP file header leaves a packed DIB, which seeds the picture with one
    // green pixel so that each failed read below can be checked against it.
    ASSERT_TRUE(ImageFromPackedDib(image, SmallBmp().data() + 14, SmallBmp().size() - 14));
    // The cases are a truncated file, an empty file, a missing file, the folder itself, an empty
    // path, and a path with a NUL inside it.
    const std::wstring paths[] = {folder.Path("half.png"),
                                  folder.Path("empty.png"),
                                  folder.Path("missing.png"),
                                  folder.path(),
                                  L"",
                                  folder.Path("nul") + std::wstring(1, L'\0') + L"x"};
    // After each failure, the width and pixel of the seeded picture must still be the same.
    for (const std::wstring& path : paths) {
        EXPECT_FALSE(ReadImageFile(image, path, 4));
        EXPECT_EQ(ImagePixelWidth(image), 1);
        ExpectPixels(image, {kGreen});
    }
}

TEST(ReadImageFile, NonAsciiFileNames) {
    testing_support::TempFolder folder;
    // The file is written under a narrow byte name and read back through a wide name with
    // non-ASCII letters; success shows that the wide path reaches the same file on disk.
    folder.WriteBytes("Sch\xC3\xB6n \xE2\x82\xAC.png", SmallPng());
    CxImage image;
    EXPECT_TRUE(ReadImageFile(image, folder.path() + L"/Sch\u00F6n \u20AC.png", 4));
}

// The cases put the limit at exactly 2^31 bits of pixel data: 8192x8192 at 32 bits, 16384x16384 at
// 8 bits and 65536x32768 at 1 bit all equal 2^31 and fit, and one more row goes over.
TEST(ReadImageFile, SizeLimitIsExactAndComputedWide) {
    struct Case {
        int64_t width, height;
        int bits;
        bool fits;
    } const cases[] = {
        {8192, 8192, 32, true},
        {8192, 8193, 32, false},
        {40000, 40000, 32, false},
        {16384, 16384, 8, true},
        {16384, 16385, 8, false},
        {65536, 32768, 1, true},
        {INT32_MAX, INT32_MAX, 64, false},
        {1, 1, 0, false},
        {0, 5, 24, false},
    };
    // INT32_MAX squared times 64 is about 2^68, beyond even 64 bits, so that case must be refused
    // rather than wrap around to a small product. A zero bit depth or a zero width also fails.
    for (const Case& c : cases) {
        EXPECT_EQ(platform::PixelBlockFits(c.width, c.height, c.bits), c.fits)
            << c.width << "x" << c.height << "x" << c.bits;
    }

#ifndef PLAKATO_SANITIZED
    // A real file at the limit loads; one more row does not. A quarter
    // gigabyte of pixels takes half a minute under the sanitizers, which
    // see the same code paths in the smaller tests.
    testing_support::TempFolder folder;
    // An 8192x8192 RGBA image is exactly 2^31 bits (256 MiB), the largest size that fits.
    folder.WriteBytes("limit.png", BlankRgbaPng(8192, 8192));
    folder.WriteBytes("over.png", BlankRgbaPng(8192, 8193));
    CxImage image;
    EXPECT_TRUE(ReadImageFile(image, folder.Path("limit.png"), 4));
    EXPECT_EQ(ImagePixelHeight(image), 8192);
    // The failed read of the file one row too tall must leave the 8192-row picture loaded just
    // before it.
    EXPECT_FALSE(ReadImageFile(image, folder.Path("over.png"), 4));
    EXPECT_EQ(ImagePixelHeight(image), 8192);
#endif
}

namespace {

// Holds resources in a map keyed by "type/name". The returned span points into the map's string,
// so it stays valid only while that entry is neither changed nor removed.
class FakeResources : public platform::ImageResourceSource {
  public:
    std::optional<std::span<const uint8_t>> FindImageResource(
        std::wstring_view name, std::wstring_view type) const override {
        auto it = m_items.find(std::wstring(type) + L"/" + std::wstring(name));
        if (it == m_items.end()) {
            return std::nullopt;
        }
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(it->second.data()),
                                        it->second.size());
    }
    std::map<std::wstring, std::string> m_items;
};

}  // namespace

TEST(ReadImageResource, FindsByNameAndType) {
    FakeResources resources;
    resources.m_items[L"PNG/IDP_ARROW"] = SmallPng();
    resources.m_items[L"PNG/IDP_BROKEN"] = "broken";
    CxImage image;
    // Before any source is set, every lookup fails.
    EXPECT_FALSE(ReadImageResource(image, L"IDP_ARROW", L"PNG", 4));  // no source yet
    platform::SetImageResourceSource(&resources);
    EXPECT_TRUE(ReadImageResource(image, L"IDP_ARROW", L"PNG", 4));
    EXPECT_EQ(ImagePixelWidth(image), 2);
    // Both the type and the name must match; the same name under another type is not found.
    EXPECT_FALSE(ReadImageResource(image, L"IDP_ARROW", L"JPG", 3));
    EXPECT_FALSE(ReadImageResource(image, L"IDP_MISSING", L"PNG", 4));
    // Bytes that are found but do not decode fail, and they leave the earlier 2-pixel picture as
    // it was.
    EXPECT_FALSE(ReadImageResource(image, L"IDP_BROKEN", L"PNG", 4));
    EXPECT_EQ(ImagePixelWidth(image), 2);
    // Resetting the source keeps later tests from reaching this local object through the pointer
    // set above.
    platform::SetImageResourceSource(nullptr);
}

// A read of no bytes touches neither its target nor the input, also before
// any byte is at hand: a file not yet read, an empty block.
TEST(ImageInput, AReadOfNoBytesTouchesNothing) {
    testing_support::TempFolder folder;
    folder.WriteBytes("bytes", "abc");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(folder.NativePath("bytes").c_str(), "rb"), std::fclose);
    ASSERT_TRUE(file);
    platform::ImageInput input(file.get());
    // A zero-length read with a null target returns 0 before anything has been read from the file.
    EXPECT_EQ(input.Read(nullptr, 0), 0u);
    char got[3] = {};
    ASSERT_EQ(input.Read(got, 3), 3u);
    EXPECT_EQ(std::string(got, 3), "abc");
    EXPECT_EQ(input.Read(nullptr, 0), 0u);
    // The zero-length reads do not move the position, which stays at the three bytes really read.
    EXPECT_EQ(input.Position(), 3u);

    // A reader over an empty span gives 0 for both a zero-length read and a one-byte read.
    platform::ImageInput empty{std::span<const uint8_t>()};
    EXPECT_EQ(empty.Read(nullptr, 0), 0u);
    EXPECT_EQ(empty.Read(got, 1), 0u);
}
