// Files made to hurt the reader or to catch it out: each is refused with
// little memory allocated for it, or read with the right pixels and
// transparency. The allocation is what the decoder counted, not a clock.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include <jpeglib.h>

#include "decode_helpers.h"
#include "platform/image/exif_orientation.h"

using namespace image_fixtures;

namespace {

// 20 << 20 is 20,971,520 bytes. Each refused case must peak below it, while the sizes its header
// declares (2 GB chunks, 243 MB of BMP rows, a 16384-square progressive frame) lie far above it.
constexpr uint64_t kRefusedBelow = 20 << 20;

// This is the bitwise CRC-32 that PNG chunks carry, using the reflected polynomial 0xEDB88320, an
// all-ones start and a final inversion. The term 0u - (crc & 1) is all ones when the low bit is
// set and zero otherwise, so the polynomial is XORed in without a branch.
uint32_t Crc(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

std::string PngChunk(const std::string& type, const std::string& data) {
    // The length field counts only the data, and the CRC covers type and data but not the length.
    // Each chunk built here therefore passes a reader's CRC check and fails only for what it
    // declares.
    return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc(type + data));
}

// A PNG of one pixel whose next chunk declares nearly 2 GB and stops.
std::string PngWithHugeChunk(const std::string& type) {
    // This is the IHDR data: width 1, height 1, bit depth 8, colour type 2 (RGB), then
    // compression, filter and interlace methods all 0.
    const std::string ihdr = Be32(1) + Be32(1) + Bytes({8, 2, 0, 0, 0});
    // The chunk declares 0x7FFFFF00 bytes, but only the 7 bytes of "keyword" follow, with no CRC.
    // A reader that sizes a buffer from the declared length before reading would blow far past
    // kRefusedBelow.
    return "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", ihdr) + Be32(0x7FFFFF00) + type + "keyword";
}

// A good PNG with ancillary chunks after its header, which the reader skips.
std::string PngWithTextChunks() {
    PngSpec desc;
    desc.width = 1, desc.height = 1, desc.colorType = PNG_COLOR_TYPE_RGB, desc.bitDepth = 8;
    desc.rows = {Bytes({255, 0, 0})};
    const std::string png = Png(desc);
    // 8 bytes of signature, then the IHDR chunk: 4 length + 4 type + 13 data + 4 CRC = 25. The
    // extra chunks are spliced in right after it.
    const size_t afterHeader = 8 + 25;
    // The lengths 11 and 12 are given explicitly because both payloads hold NULs, where a plain
    // C-string constructor would stop. Both chunks have valid CRCs, so the reader must skip them
    // on their content alone.
    return png.substr(0, afterHeader) + PngChunk("tEXt", std::string("Title\0cover", 11)) +
           PngChunk("iCCP", std::string("bad\0\0garbage", 12)) + png.substr(afterHeader);
}

// Bytes of a 64 x 64 picture that JPEG cannot store in one tiny scan.
std::string Noise(int width, int height, int components) {
    std::string samples;
    uint32_t seed = 12345;
    // The generator is linear congruential, and only the top byte of each seed becomes a sample.
    // The output is the same on every run: 64 x 64 x 3 gives 12288 bytes.
    for (int i = 0; i < width * height * components; ++i) {
        seed = seed * 1103515245 + 12345;
        samples += static_cast<char>(seed >> 24);
    }
    return samples;
}

// A small progressive JPEG whose frame header claims 16384 x 16384.
std::string HugeProgressiveJpeg(int components) {
    // The flat 0x80 samples keep the real data tiny. Only the frame header's size is then faked.
    std::string jpeg = Jpeg(8, 8, components, std::string(64 * components, '\x80'), true);
    // If no SOF2 marker is found, the JPEG is returned unchanged.
    const size_t sof = jpeg.find("\xFF\xC2");
    if (sof != std::string::npos) {
        // From the marker, +2 is the length, +4 the precision, and +5..+8 the height and width,
        // both big-endian. 0x4000 is 16384 for each. A progressive decode holds coefficients for
        // the whole frame, so honouring this size would cost hundreds of MB.
        jpeg.replace(sof + 5, 4, Bytes({0x40, 0, 0x40, 0}));
    }
    return jpeg;
}

// Where the n-th scan (from 0) of a JPEG starts its entropy data.
size_t ScanData(const std::string& jpeg, int n) {
    const size_t at = ScanMarker(jpeg, n);
    // A 0 from ScanMarker means no such scan, and it is passed on unchanged. The tests assert it
    // is nonzero before cutting.
    if (at == 0) {
        return 0;
    }
    // The big-endian segment length counts its own two bytes but not the marker. Entropy data
    // therefore begins at marker + 2 + length; for example, a 3-component scan header of length 12
    // puts the data at at + 14.
    const size_t length =
        (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
    return at + 2 + length;
}

// The header size, the claimed colour count and the number of table entries actually written are
// set independently. This lets a header claim a table the file lacks.
std::string Bmp24(uint32_t headerSize, uint32_t colorsUsed, size_t tableEntries) {
    DibSpec desc;
    desc.headerSize = headerSize, desc.width = 2, desc.height = 1, desc.bitCount = 24;
    desc.colorsUsed = colorsUsed;
    desc.palette.assign(tableEntries, kGrey);
    // Samples are stored blue, green, red. Two 3-byte pixels make 6 bytes, padded to 8 because BMP
    // rows are multiples of 4 bytes.
    desc.pixels = Bytes({0, 0, 255, 0, 255, 0, 0, 0});  // red, green, padding
    return BmpFile(desc);
}

// A 24-bit BMP whose header claims 9000 x 9000 (243 MB of pixels) and
// whose rows are missing.
std::string HugeBmp() {
    DibSpec desc;
    desc.width = 9000, desc.height = 9000, desc.bitCount = 24;
    // No pixels are set, so the file ends at its header. It can only be refused cheaply if the
    // reader checks the size before allocating 9000 * 9000 * 3 = 243,000,000 bytes.
    return BmpFile(desc);
}

// Red and green, with `gap` bytes between the header and the rows.
std::string BmpWithGap(size_t gap) {
    std::string bmp = Bmp24(40, 0, 0);
    // 54 is the 14-byte file header plus the 40-byte info header, with no table between. A gap of
    // 100000 puts the rows at 100054.
    const uint32_t offBits = 54 + static_cast<uint32_t>(gap);
    for (int i = 0; i < 4; ++i) {
        // The pixel offset field sits at file offsets 10-13, little-endian.
        bmp[10 + i] = static_cast<char>((offBits >> (8 * i)) & 0xFF);
    }
    bmp.insert(54, std::string(gap, 'x'));
    return bmp;
}

std::string Os2Palette8(uint32_t headerSize) {
    DibSpec desc;
    desc.headerSize = headerSize, desc.width = 3, desc.height = 2, desc.bitCount = 8;
    desc.palette = {kRed, kBlue, kWhite};
    // The colour count field occupies header bytes 32-35. A header shorter than 36 bytes cannot
    // hold it, so the reader must assume a full 256-entry table, which is padded with black.
    desc.colorsUsed = headerSize >= 36 ? 3 : 0;
    if (headerSize < 36) {
        desc.palette.resize(256, kBlack);
    }
    // Each row is 3 bytes plus 1 pad. The bottom row is white, white, white. The top row is
    // indices 0, 1, 2, giving red, blue, white, so the expected top-down output is red, blue,
    // white, then three whites.
    desc.pixels = Bytes({2, 2, 2, 0, 0, 1, 2, 0});  // bottom row first
    return BmpFile(desc);
}

struct Expected {
    std::vector<Rgb> pixels;
    // The alpha values are checked against row 0 only, one per pixel.
    std::vector<uint8_t> alpha;  // empty: no alpha plane
    // This is the allowed per-channel difference, for lossy formats.
    int tolerance = 0;
};

}  // namespace

TEST(CraftedFiles, RefusedCheaplyOrReadRight) {
    struct Case {
        const char* name;
        std::string bytes;
        int format;
        std::optional<Expected> expected;  // none: refused
    };
    PngSpec grey16 = {};
    grey16.width = 3, grey16.height = 1, grey16.colorType = PNG_COLOR_TYPE_GRAY;
    grey16.bitDepth = 16, grey16.transparentGrey = 0x1234;
    // The three samples are 0x1234, 0x12FF and 0xFFFF. Only the first equals the transparent grey.
    // The second shares its high byte, so it stays opaque only if the comparison uses all 16 bits
    // rather than values already cut to 8; both first pixels still show as 0x12 grey.
    grey16.rows = {Bytes({0x12, 0x34, 0x12, 0xFF, 0xFF, 0xFF})};
    PngSpec rgb16 = {};
    rgb16.width = 2, rgb16.height = 1, rgb16.colorType = PNG_COLOR_TYPE_RGB, rgb16.bitDepth = 16;
    rgb16.transparentRgb = {0x1111, 0x2222, 0x3333};
    // The second pixel's blue is 0x3344, against the key's 0x3333: it differs only in the low
    // byte. It must stay opaque, yet it reduces to the same dark colour as the transparent first
    // pixel.
    rgb16.rows = {Bytes({0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x11, 0x11, 0x22, 0x22, 0x33, 0x44})};
    const Rgb dark{0x11, 0x22, 0x33};
    const Rgb grey12{0x12, 0x12, 0x12};

    const std::string progressive = Jpeg(64, 64, 3, Noise(64, 64, 3), true);
    // A second scan must exist, so the cuts inside and before the first scan fall where their
    // names say.
    ASSERT_NE(ScanData(progressive, 1), 0u);

    // Both cut JPEGs must be refused. One keeps just 2 bytes of the first scan's data; the other
    // ends exactly where that data starts. The short BMP keeps 7 of its 8 row bytes. The
    // 300-colour 24-bit BMPs must read red and green whether or not the table is present.
    const Case cases[] = {
        {"PNG, 2 GB tEXt", PngWithHugeChunk("tEXt"), platform::kImagePng, {}},
        {"PNG, 2 GB zTXt", PngWithHugeChunk("zTXt"), platform::kImagePng, {}},
        {"PNG, 2 GB iTXt", PngWithHugeChunk("iTXt"), platform::kImagePng, {}},
        {"PNG, 2 GB sPLT", PngWithHugeChunk("sPLT"), platform::kImagePng, {}},
        {"PNG, text and a broken profile skipped", PngWithTextChunks(), platform::kImagePng,
         Expected{{kRed}, {}}},
        {"PNG, 16-bit grey with a transparent grey", Png(grey16), platform::kImagePng,
         Expected{{grey12, grey12, kWhite}, {0, 255, 255}}},
        {"PNG, 16-bit RGB with a transparent colour", Png(rgb16), platform::kImagePng,
         Expected{{dark, dark}, {0, 255}}},
        {"progressive JPEG, 16384 x 16384 grey", HugeProgressiveJpeg(1), platform::kImageJpeg, {}},
        {"progressive JPEG, 16384 x 16384 colour",
         HugeProgressiveJpeg(3),
         platform::kImageJpeg,
         {}},
        {"progressive JPEG ending in its first scan",
         progressive.substr(0, ScanData(progressive, 0) + 2),
         platform::kImageJpeg,
         {}},
        {"progressive JPEG ending before its first scan's data",
         progressive.substr(0, ScanData(progressive, 0)),
         platform::kImageJpeg,
         {}},
        {"OS/2 2.x BMP, 16-byte header", Os2Palette8(16), platform::kImageBmp,
         Expected{{kRed, kBlue, kWhite, kWhite, kWhite, kWhite}, {}}},
        {"OS/2 2.x BMP, 64-byte header", Os2Palette8(64), platform::kImageBmp,
         Expected{{kRed, kBlue, kWhite, kWhite, kWhite, kWhite}, {}}},
        {"BMP, 9000 x 9000 without its rows", HugeBmp(), platform::kImageBmp, {}},
        {"BMP, rows 100 KB after the header", BmpWithGap(100000), platform::kImageBmp,
         Expected{{kRed, kGreen}, {}}},
        {"BMP, rows 100 KB after the header, one byte short",
         BmpWithGap(100000).substr(0, 100054 + 7),
         platform::kImageBmp,
         {}},
        {"24-bit BMP, 300 colours used", Bmp24(40, 300, 300), platform::kImageBmp,
         Expected{{kRed, kGreen}, {}}},
        {"24-bit BMP, 300 colours used, no table", Bmp24(40, 300, 0), platform::kImageBmp,
         Expected{{kRed, kGreen}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ImageInput input(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
        // Each decode gets its own memory counter, so Peak reflects that one file alone.
        platform::DecodeMemory memory;
        CxImage image;
        const bool read = platform::DecodeImage(input, c.format, image, memory);
        if (!c.expected) {
            EXPECT_FALSE(read);
            // A refusal must also leave no partial pixels in the image.
            EXPECT_FALSE(ImageHasPixels(image));
            EXPECT_LT(memory.Peak(), kRefusedBelow);
            continue;
        }
        ASSERT_TRUE(read);
        ExpectPixels(image, c.expected->pixels, c.expected->tolerance);
        // This is an assertion, so the alpha loop below never indexes a plane that isn't there.
        ASSERT_EQ(image.HasAlpha(), !c.expected->alpha.empty());
        for (size_t i = 0; i < c.expected->alpha.size(); ++i) {
            EXPECT_EQ(image.AlphaRow(0)[i], c.expected->alpha[i]) << "pixel " << i;
        }
    }
}

TEST(CraftedFiles, ProgressiveJpegWithItsFirstScanWholeIsShown) {
    const std::string progressive = Jpeg(64, 64, 3, Noise(64, 64, 3), true);
    CxImage whole;
    // The whole file is decoded first, so a failure on the cut copy below points at the cut and
    // not at the fixture.
    ASSERT_TRUE(Decode(progressive, platform::kImageJpeg, whole));
    const size_t second = ScanData(progressive, 1);
    ASSERT_NE(second, 0u);
    CxImage cut;
    // The cut keeps the first scan whole plus 4 bytes of the second scan's data. The image must
    // still come out at its full 64 x 64.
    ASSERT_TRUE(Decode(progressive.substr(0, second + 4), platform::kImageJpeg, cut));
    EXPECT_EQ(ImagePixelWidth(cut), 64);
    EXPECT_EQ(ImagePixelHeight(cut), 64);
}

TEST(CraftedFiles, ProgressiveJpegOfEndlessScansIsRefused) {
    // libjpeg only warns about a scan that repeats one before it, and each
    // repeat walks the whole picture again.
    const std::string progressive = Jpeg(16, 16, 1, Noise(16, 16, 1), true);
    const size_t first = ScanMarker(progressive, 1);
    const size_t next = ScanMarker(progressive, 2);
    ASSERT_NE(next, 0u);
    // This copies the second scan (index 1) from its marker up to the third scan's marker: header
    // and entropy data.
    const std::string scan = progressive.substr(first, next - first);
    struct Case {
        int repeats;
        bool read;
    } const cases[] = {{900, true}, {1100, false}};
    for (const Case& c : cases) {
        // The copies go right after the original second scan, and the rest of the file follows
        // unchanged.
        std::string bytes = progressive.substr(0, next);
        for (int i = 0; i < c.repeats; ++i) {
            bytes += scan;
        }
        bytes += progressive.substr(next);
        CxImage image;
        EXPECT_EQ(Decode(bytes, platform::kImageJpeg, image), c.read) << c.repeats;
    }
}

TEST(CraftedFiles, PackedDibSkipsTheColoursOfATrueColourPicture) {
    DibSpec desc;
    desc.width = 2, desc.height = 1, desc.bitCount = 24, desc.colorsUsed = 300;
    // A packed DIB has no file header to give a pixel offset. The reader must step past all 300
    // table entries to reach the rows, or it would read table bytes as pixels.
    desc.palette.assign(300, kGrey);
    desc.pixels = Bytes({0, 0, 255, 0, 255, 0, 0, 0});
    const std::string dib = PackedDib(desc);
    CxImage image;
    ASSERT_TRUE(ImageFromPackedDib(image, dib.data(), dib.size()));
    ExpectPixels(image, {kRed, kGreen});
}

namespace {

// Six flat blocks of `block` pixels, three across and two down, in grey or
// in colour; the reader must stand them as the orientation says.
constexpr int kBlockCount = 6;
const Rgb kBlockColors[kBlockCount] = {kRed, kGreen, kBlue, kWhite, kBlack, {255, 255, 0}};
// The greys are 50 apart, well beyond the tolerance of 12 used below.
const uint8_t kBlockGreys[kBlockCount] = {0, 50, 100, 150, 200, 250};

std::string Blocks(int components, int block) {
    std::string samples;
    for (int y = 0; y < 2 * block; ++y) {
        for (int x = 0; x < 3 * block; ++x) {
            // This picks the block index. For example, with block 8, pixel (17, 9) gives 1 * 3 + 2
            // = 5, which is F.
            const int b = (y / block) * 3 + x / block;
            if (components == 1) {
                samples += static_cast<char>(kBlockGreys[b]);
            } else {
                samples += static_cast<char>(kBlockColors[b].red);
                samples += static_cast<char>(kBlockColors[b].green);
                samples += static_cast<char>(kBlockColors[b].blue);
            }
        }
    }
    return Jpeg(3 * block, 2 * block, components, samples);
}

}  // namespace

TEST(CraftedFiles, ExifOrientationStandsThePictureUpright) {
    // The blocks as stored are A B C over D E F (0-5); after each
    // orientation, row by row from the top.
    struct Case {
        int orientation;
        int columns;
        // Orientations 5 to 8 swap the axes, so the upright picture is 2 blocks across and 3 down
        // instead of 3 by 2.
        std::vector<int> blocks;
    } const cases[] = {
        {1, 3, {0, 1, 2, 3, 4, 5}}, {2, 3, {2, 1, 0, 5, 4, 3}}, {3, 3, {5, 4, 3, 2, 1, 0}},
        {4, 3, {3, 4, 5, 0, 1, 2}}, {5, 2, {0, 3, 1, 4, 2, 5}}, {6, 2, {3, 0, 4, 1, 5, 2}},
        {7, 2, {5, 2, 4, 1, 3, 0}}, {8, 2, {2, 5, 1, 4, 0, 3}},
    };
    for (int components : {1, 3}) {
        // Colour is stored at half resolution: blocks of 16 keep it apart.
        const int block = components == 1 ? 8 : 16;
        const std::string jpeg = Blocks(components, block);
        for (const Case& c : cases) {
            // Every case is written in both TIFF byte orders.
            for (bool bigEndian : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "orientation " << c.orientation << ", " << components
                             << " components" << (bigEndian ? ", Motorola" : ", Intel"));
                CxImage image;
                ASSERT_TRUE(Decode(WithExifOrientation(jpeg, c.orientation, bigEndian),
                                   platform::kImageJpeg, image));
                ASSERT_EQ(ImagePixelWidth(image), c.columns * block);
                // Orientation 6 in colour, for example, must be 2 * 16 = 32 wide and 6 / 2 * 16 =
                // 48 tall.
                ASSERT_EQ(ImagePixelHeight(image), kBlockCount / c.columns * block);
                for (int i = 0; i < kBlockCount; ++i) {
                    // Sampling each block's centre keeps away from the blur JPEG puts at block
                    // edges. For orientation 6, i = 1 lands top right, where block 0 (A) must be.
                    const int x = (i % c.columns) * block + block / 2;
                    const int y = (i / c.columns) * block + block / 2;
                    const int b = c.blocks[static_cast<size_t>(i)];
                    const Rgb want = components == 1
                                         ? Rgb{kBlockGreys[b], kBlockGreys[b], kBlockGreys[b]}
                                         : kBlockColors[b];
                    EXPECT_TRUE(SameColor(image.ColorAt(x, y), want, 12)) << "block " << i;
                }
            }
        }
    }
}

TEST(CraftedFiles, ExifOrientationIsReadStrictly) {
    // Built on a bare start marker, dropping 6 bytes (start marker, APP1 marker and length) leaves
    // the segment from "Exif\0\0" on. This is what ExifOrientation takes.
    const std::string good = WithExifOrientation(std::string("\xFF\xD8", 2), 6).substr(6);
    ASSERT_EQ(
        platform::ExifOrientation({reinterpret_cast<const uint8_t*>(good.data()), good.size()}), 6);
    // This overwrites bytes in place on a copy. It never changes the length, so every offset in
    // the comment below still holds.
    auto changed = [&good](size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // Offsets within the segment: "Exif\0\0" 0-5, TIFF header 6-13, entry
    // count 14-15, the entry's tag 16, type 18, count 20, value 24.
    struct Case {
        const char* name;
        std::string segment;
    } const cases[] = {
        {"empty", ""},
        {"no EXIF mark", changed(0, "Exig")},
        {"cut in the header", good.substr(0, 10)},
        {"unknown byte order", changed(6, "IM")},
        {"not TIFF", changed(8, Bytes({43, 0}))},
        {"directory past the end", changed(10, Bytes({0xF0, 0, 0, 0}))},
        {"directory inside the header", changed(10, Bytes({4, 0, 0, 0}))},
        {"directory wrapping round", changed(10, Bytes({0xFF, 0xFF, 0xFF, 0xFF}))},
        {"more entries than bytes", changed(14, Bytes({2, 0}))},
        {"cut in the entry", good.substr(0, 26)},
        {"long type", changed(18, Bytes({4, 0}))},
        {"two values", changed(20, Bytes({2, 0, 0, 0}))},
        {"orientation 0", changed(24, Bytes({0, 0}))},
        {"orientation 9", changed(24, Bytes({9, 0}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each malformed segment gives 1, the upright default, rather than failing.
        EXPECT_EQ(platform::ExifOrientation(
                      {reinterpret_cast<const uint8_t*>(c.segment.data()), c.segment.size()}),
                  1);
    }
    // A picture with a broken EXIF block still loads, as stored.
    CxImage image;
    const std::string jpeg = Blocks(1, 8);
    std::string broken = WithExifOrientation(jpeg, 6);
    // 2 (start) + 2 (APP1 marker) + 2 (length) + 6 ("Exif\0\0") + 8 (TIFF header) = 20, the low
    // byte of the little-endian entry count. 127 entries cannot fit in the segment.
    broken[4 + 2 + 6 + 8] = 0x7F;  // the entry count
    ASSERT_TRUE(Decode(broken, platform::kImageJpeg, image));
    // 24 is the stored width; orientation 6 would have made it 16.
    EXPECT_EQ(ImagePixelWidth(image), 24);
}

TEST(CraftedFiles, JpegOrientationOfAFileIsTheOneTheReaderApplies) {
    const std::string plain = Blocks(1, 8);
    const std::string turned = WithExifOrientation(plain, 6);
    // APP0 with length 4 covers its own length field and the two 'z' bytes. The extra 0xFF before
    // the EXIF segment is a fill byte the scanner must pass over.
    const std::string app0 = std::string("\xFF\xE0\x00\x04zz", 6);
    struct Case {
        const char* name;
        std::string file;
        int orientation;
    } const cases[] = {
        {"no EXIF", plain, 1},
        {"EXIF 6", turned, 6},
        {"EXIF 8, Motorola", WithExifOrientation(plain, 8, true), 8},
        {"after an APP0 and fill bytes", "\xFF\xD8" + app0 + "\xFF" + turned.substr(2), 6},
        {"an EXIF 1 before an EXIF 3", WithExifOrientation(WithExifOrientation(plain, 3), 1), 3},
        {"after the image data", plain.substr(0, plain.size() - 2) + turned.substr(2, 36), 1},
        {"no start marker", turned.substr(2), 1},
        {"length past the end", turned.substr(0, 20), 1},
        {"length below 2", "\xFF\xD8\xFF\xE1" + std::string("\x00\x01", 2) + turned.substr(6), 1},
        {"empty", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.file.data()),
                                             c.file.size());
        EXPECT_EQ(platform::JpegOrientation(bytes), c.orientation);
        CxImage image;
        // The width is only checked for files that both carry a turn and still decode, since the
        // cut and broken ones may be refused.
        if (c.orientation != 1 && Decode(c.file, platform::kImageJpeg, image)) {
            // The reader turned it the same way: 24 x 16 stands 16 x 24.
            EXPECT_EQ(ImagePixelWidth(image), c.orientation >= 5 ? 16 : 24);
        }
    }
}

namespace {

// libjpeg's own CMYK samples of one pixel, as stored.
std::vector<int> RawCmyk(const std::string& jpeg, int x, int y) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    // The default error manager calls exit on a fatal error, so this helper is fit only for
    // fixtures it knows are well-formed.
    jpeg_read_header(&info, TRUE);
    // Asking for CMYK output gets the samples as stored, with no colour conversion by libjpeg.
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    std::vector<unsigned char> row(info.output_width * 4);
    std::vector<int> pixel;
    // Every scanline is read, not just row y, so jpeg_finish_decompress is called on a fully read
    // image.
    while (info.output_scanline < info.output_height) {
        const int line = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        if (line == y) {
            pixel.assign(row.begin() + 4 * x, row.begin() + 4 * x + 4);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixel;
}

}  // namespace

TEST(CraftedFiles, CmykIsRounded) {
    // 130 x 200 / 255 = 101.96: cut, it would be 101.
    std::string samples;
    for (int i = 0; i < 64; ++i) {
        samples += Bytes({130, 70, 20, 200});
    }
    const std::string jpeg = Jpeg(8, 8, 4, samples);
    // The reference is libjpeg's decoded samples, not the written 130/70/20/200, since lossy
    // coding shifts them.
    const std::vector<int> cmyk = RawCmyk(jpeg, 4, 4);
    ASSERT_EQ(cmyk.size(), 4u);
    CxImage image;
    ASSERT_TRUE(Decode(jpeg, platform::kImageJpeg, image));
    const platform::PaletteColor c = image.ColorAt(4, 4);
    const int k = cmyk[3];
    // The expected values are rounded. For the written values, 130 * 200 = 26000, and (26000 +
    // 127) / 255 = 102, where plain division would give 101.
    EXPECT_EQ(c.red, (cmyk[0] * k + 127) / 255);
    EXPECT_EQ(c.green, (cmyk[1] * k + 127) / 255);
    EXPECT_EQ(c.blue, (cmyk[2] * k + 127) / 255);
}
