/*
 * Checks the BMP decoder on small pictures built from DibSpec descriptions, both as a whole file
 * passed to Decode and as a packed DIB passed to ImageFromPackedDib. Palette8 and TrueColor encode
 * the same 3 by 2 picture at several depths, StoreRows orders and pads the rows, and Reduced555
 * predicts the colours lost to five-bit channels. One test walks depths, header sizes, row orders
 * and run-length variants; others cover a kept or dropped alpha mask, the refusal of malformed
 * headers and short data with no pixels left, and a failed packed read keeping the previous
 * picture.
 */
#include <gtest/gtest.h>

#include "decode_helpers.h"

using namespace image_fixtures;

namespace {

// The test picture, 3 x 2: red green blue over white black grey.
const std::vector<Rgb> kPicture = {kRed, kGreen, kBlue, kWhite, kBlack, kGrey};
// The picture's palette indices, top row first.
const int kIndices[2][3] = {{2, 3, 4}, {1, 0, 5}};

// Rows stored bottom-up unless topDown, each padded to four bytes.
std::string StoreRows(const std::vector<std::string>& topDownRows, bool topDown) {
    std::string s;
    for (size_t i = 0; i < topDownRows.size(); ++i) {
        // Bottom-up storage writes the last picture row first: with two rows, i = 0 takes row 1.
        std::string row = topDownRows[topDown ? i : topDownRows.size() - 1 - i];
        // Rounds each row up to a multiple of four bytes: 3 becomes 4, a 24-bit row of 9 becomes
        // 12, a 16-bit row of 6 becomes 8.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        s += row;
    }
    return s;
}

DibSpec Palette8(bool topDown) {
    DibSpec desc;
    // A negative height marks top-down rows, as in BMP headers. The indices in kIndices yield
    // kPicture only if palette entries 0 to 5 are black, white, red, green, blue and grey.
    desc.width = 3, desc.height = topDown ? -2 : 2, desc.bitCount = 8, desc.palette = kPalette;
    desc.colorsUsed = 6;
    std::vector<std::string> rows;
    for (auto& r : kIndices) {
        rows.push_back(Bytes({r[0], r[1], r[2]}));
    }
    desc.pixels = StoreRows(rows, topDown);
    return desc;
}

DibSpec TrueColor(uint16_t bits, bool topDown) {
    DibSpec desc;
    desc.width = 3, desc.height = topDown ? -2 : 2, desc.bitCount = bits;
    std::vector<std::string> rows;
    for (int y = 0; y < 2; ++y) {
        std::string row;
        for (int x = 0; x < 3; ++x) {
            const Rgb c = kPicture[y * 3 + x];
            if (bits == 16) {  // 5-5-5
                // Red goes in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; the 16-bit value
                // is stored low byte first.
                const int v = ((c.red >> 3) << 10) | ((c.green >> 3) << 5) | (c.blue >> 3);
                row += Bytes({v & 0xFF, v >> 8});
            } else if (bits == 32) {
                row += Bytes({c.blue, c.green, c.red, 0});
            } else {
                row += Bytes({c.blue, c.green, c.red});
            }
        }
        rows.push_back(row);
    }
    desc.pixels = StoreRows(rows, topDown);
    return desc;
}

// 16-bit 5-5-5 keeps only the top five bits of each channel.
std::vector<Rgb> Reduced555() {
    std::vector<Rgb> out;
    auto cut = [](uint8_t v) {
        const int five = v >> 3;
        // Scales the five kept bits back to 0..255 with rounding: 255 keeps 31 and returns 255,
        // while 128 keeps 16 and returns 132.
        return static_cast<uint8_t>((five * 255 + 15) / 31);
    };
    for (const Rgb& c : kPicture) {
        out.push_back(Rgb{cut(c.red), cut(c.green), cut(c.blue)});
    }
    return out;
}

}  // namespace

TEST(BmpDecoder, LoadsEveryDepthAndRowOrder) {
    struct Case {
        const char* name;
        DibSpec desc;
        int depth;
        std::vector<Rgb> pixels;
    };
    std::vector<Case> cases;

    DibSpec mono;
    mono.width = 3, mono.height = 2, mono.bitCount = 1, mono.palette = {kBlack, kWhite};
    // The high bit comes first: 101 gives white, black, white, and 010 gives black, white, black
    // from the palette {black, white}.
    mono.pixels = StoreRows({Bytes({0b10100000}), Bytes({0b01000000})}, false);
    cases.push_back({"1 bit", mono, 1, {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}});

    DibSpec four;
    four.width = 3, four.height = 2, four.bitCount = 4, four.palette = kPalette;
    four.colorsUsed = 6;
    // Two indices per byte, high nibble first: 0x23 0x40 is 2, 3, 4 plus a spare zero nibble.
    four.pixels = StoreRows({Bytes({0x23, 0x40}), Bytes({0x10, 0x50})}, false);
    cases.push_back({"4 bit", four, 4, kPicture});

    cases.push_back({"8 bit bottom-up", Palette8(false), 8, kPicture});
    cases.push_back({"8 bit top-down", Palette8(true), 8, kPicture});
    cases.push_back({"24 bit bottom-up", TrueColor(24, false), 24, kPicture});
    cases.push_back({"24 bit top-down", TrueColor(24, true), 24, kPicture});
    // 16- and 32-bit input decodes to depth 24; the 16-bit case expects the rounded five-bit
    // colours.
    cases.push_back({"16 bit 5-5-5", TrueColor(16, false), 24, Reduced555()});
    cases.push_back({"32 bit", TrueColor(32, false), 24, kPicture});

    DibSpec masked = TrueColor(32, false);
    masked.compression = 3;
    masked.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    cases.push_back({"32 bit bit fields", masked, 24, kPicture});

    DibSpec rgb565;
    rgb565.width = 1, rgb565.height = 1, rgb565.bitCount = 16, rgb565.compression = 3;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    // Little-endian 0x07E0 sets exactly the 5-6-5 green mask, so the one pixel is full green.
    rgb565.pixels = StoreRows({Bytes({0xE0, 0x07})}, false);  // all green
    cases.push_back({"16 bit 5-6-5", rgb565, 24, {kGreen}});

    DibSpec core = Palette8(false);
    // A 12-byte core header has no colour count, so the table is the full 256 entries for 8 bits,
    // padded with black entries the indices never reach.
    core.headerSize = 12, core.colorsUsed = 0;
    core.palette.resize(256, kBlack);
    cases.push_back({"core header", core, 8, kPicture});

    DibSpec v5 = TrueColor(24, false);
    v5.headerSize = 124;
    cases.push_back({"V5 header", v5, 24, kPicture});

    // Counted runs, an end of line, an absolute run and the end mark.
    DibSpec rle8;
    rle8.width = 3, rle8.height = 2, rle8.bitCount = 8, rle8.compression = 1;
    rle8.palette = kPalette, rle8.colorsUsed = 6;
    // Bottom row first: one-pixel runs of indices 1, 0 and 5, then 0 0 ends the line. Next, 0 3
    // copies 2, 3, 4 literally, with a zero byte keeping the run even. Then come an end of line
    // and 0 1, which ends the picture.
    rle8.pixels = Bytes({1, 1, 1, 0, 1, 5, 0, 0, 0, 3, 2, 3, 4, 0, 0, 0, 0, 1});
    cases.push_back({"RLE8", rle8, 8, kPicture});

    // A run past the right edge is clipped; a delta skips pixels, which stay index 0.
    DibSpec rleDelta = rle8;
    // A run of 5 whites on a 3-wide row keeps 3. After the end of line, 0 2 2 0 moves right 2 and
    // up 0, leaving two black pixels before the blue one.
    rleDelta.pixels = Bytes({5, 1, 0, 0, 0, 2, 2, 0, 1, 4, 0, 1});
    cases.push_back({"RLE8 clipped run and delta",
                     rleDelta,
                     8,
                     {kBlack, kBlack, kBlue, kWhite, kWhite, kWhite}});

    DibSpec rle4;
    rle4.width = 3, rle4.height = 2, rle4.bitCount = 4, rle4.compression = 2;
    rle4.palette = kPalette, rle4.colorsUsed = 6;
    // 2 0x10 alternates nibbles 1 and 0, 1 0x55 gives one 5, and the literal run 0 3 takes 2, 3, 4
    // from two bytes.
    rle4.pixels = Bytes({2, 0x10, 1, 0x55, 0, 0, 0, 3, 0x23, 0x40, 0, 1});
    cases.push_back({"RLE4", rle4, 4, kPicture});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool packed : {false, true}) {
            CxImage image;
            ASSERT_TRUE(packed ? ImageFromPackedDib(image, PackedDib(c.desc).data(),
                                                    PackedDib(c.desc).size())
                               : Decode(BmpFile(c.desc), platform::kImageBmp, image));
            EXPECT_EQ(ImagePixelWidth(image), c.desc.width);
            EXPECT_EQ(ImagePixelHeight(image), std::abs(c.desc.height));
            EXPECT_EQ(ImageBitDepth(image), c.depth);
            EXPECT_FALSE(image.HasAlpha());
            ExpectPixels(image, c.pixels);
        }
    }
}

TEST(BmpDecoder, KeepsAnAlphaMaskButNotAnEmptyAlphaByte) {
    DibSpec desc;
    desc.headerSize = 108, desc.width = 2, desc.height = 1, desc.bitCount = 32;
    desc.compression = 3;
    // A 108-byte header with a fourth mask on the top byte gives alpha per pixel: the first pixel
    // is red at 128, the second blue at 255.
    desc.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    desc.pixels = Bytes({0, 0, 255, 128, 255, 0, 0, 255});
    CxImage image;
    ASSERT_TRUE(Decode(BmpFile(desc), platform::kImageBmp, image));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.AlphaRow(0)[0], 128);
    EXPECT_EQ(image.AlphaRow(0)[1], 255);
    ExpectPixels(image, {kRed, kBlue});

    // With every alpha byte zero, the decoded image has no alpha channel at all.
    desc.pixels = Bytes({0, 0, 255, 0, 255, 0, 0, 0});
    ASSERT_TRUE(Decode(BmpFile(desc), platform::kImageBmp, image));
    EXPECT_FALSE(image.HasAlpha());
}

TEST(BmpDecoder, RefusesMalformedHeadersAndShortData) {
    struct Case {
        const char* name;
        DibSpec desc;
    };
    // Each case starts from the valid 8-bit picture, so only the one changed field is wrong.
    auto with = [](auto change) {
        DibSpec s = Palette8(false);
        change(s);
        return s;
    };
    const Case cases[] = {
        {"header size", with([](DibSpec& s) { s.headerSize = 100; })},
        {"planes", with([](DibSpec& s) { s.planes = 2; })},
        {"bit count", with([](DibSpec& s) { s.bitCount = 7; })},
        {"zero width", with([](DibSpec& s) { s.width = 0; })},
        {"negative width", with([](DibSpec& s) { s.width = -3; })},
        {"zero height", with([](DibSpec& s) { s.height = 0; })},
        {"colour table too long", with([](DibSpec& s) { s.colorsUsed = 257; })},
        {"colour table past the block", with([](DibSpec& s) {
             s.colorsUsed = 200;
             s.pixels.clear();
         })},
        {"rows past the block", with([](DibSpec& s) { s.pixels.resize(s.pixels.size() - 1); })},
        {"huge size", with([](DibSpec& s) { s.width = 40000, s.height = 40000; })},
        {"compression", with([](DibSpec& s) { s.compression = 4; })},
        {"RLE8 on 24 bits", with([](DibSpec& s) { s.compression = 1, s.bitCount = 24; })},
        {"top-down RLE", with([](DibSpec& s) { s.compression = 1, s.height = -2; })},
        {"RLE without its end", with([](DibSpec& s) {
             s.compression = 1;
             // One run of three index-1 pixels, with no end-of-line or end-of-picture mark after
             // it.
             s.pixels = Bytes({3, 1});
         })},
        {"bit fields on 8 bits", with([](DibSpec& s) { s.compression = 3; })},
        {"gapped mask", with([](DibSpec& s) {
             s = TrueColor(32, false);
             s.compression = 3;
             // The red mask's set bits are not contiguous.
             s.masks = {0x00FF00FF, 0x0000FF00, 0x000000FF};
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage image;
        EXPECT_FALSE(Decode(BmpFile(c.desc), platform::kImageBmp, image));
        const std::string dib = PackedDib(c.desc);
        EXPECT_FALSE(ImageFromPackedDib(image, dib.data(), dib.size()));
        EXPECT_FALSE(ImageHasPixels(image));
    }
}

TEST(BmpDecoder, PackedDibNeedsItsWholeBlockAndKeepsTheOldPicture) {
    const std::string dib = PackedDib(Palette8(false));
    CxImage image;
    ASSERT_TRUE(ImageFromPackedDib(image, dib.data(), dib.size()));
    // Every size short of the whole block, down to zero, must be refused.
    for (size_t size : {size_t{0}, size_t{3}, size_t{40}, dib.size() - 1}) {
        EXPECT_FALSE(ImageFromPackedDib(image, dib.data(), size)) << size;
    }
    EXPECT_FALSE(ImageFromPackedDib(image, nullptr, 100));
    // After the refusals, the picture from the first read is still in place.
    EXPECT_EQ(ImagePixelWidth(image), 3);
    ExpectPixels(image, kPicture);
}
