// The reader's bounds on memory and on work, and its leniency where a
// picture is whole. Every file is made here; what a read cost is what the
// decoders counted (memory in use at its peak, units of work), not a clock.
#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "decode_helpers.h"
#include "png_chunks.h"
#include "temp_folder.h"

using namespace image_fixtures;

namespace {

std::span<const uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct Outcome {
    bool read = false;
    CxImage image;
    uint64_t peak = 0;       // memory
    uint64_t work = 0;       // units done
    uint64_t workLimit = 0;  // units allowed
};

Outcome DecodeCounted(const std::string& bytes, int format) {
    platform::ImageInput input(Span(bytes));
    platform::DecodeMemory memory;
    platform::DecodeWork work;
    Outcome o;
    o.read = platform::DecodeImage(input, format, o.image, memory, work);
    o.peak = memory.Peak();
    o.work = work.Done();
    o.workLimit = work.Limit();
    return o;
}

// The same read from a pipe, which cannot go back to the start: a file
// that needs a second pass is refused there. The bytes must fit in the
// pipe's buffer.
Outcome DecodeFromPipe(const std::string& bytes, int format) {
    Outcome o;
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return o;
    }
    const bool written =
        write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(ends[1]);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fdopen(ends[0], "rb"), std::fclose);
    if (!written || !file) {
        ADD_FAILURE() << "cannot fill the pipe";
        return o;
    }
    platform::ImageInput input(file.get());
    platform::DecodeMemory memory;
    platform::DecodeWork work;
    o.read = platform::DecodeImage(input, format, o.image, memory, work);
    return o;
}
constexpr size_t kPipeBytes = 60000;

void ExpectSamePicture(const CxImage& got, const CxImage& want) {
    ASSERT_EQ(ImagePixelWidth(got), ImagePixelWidth(want));
    ASSERT_EQ(ImagePixelHeight(got), ImagePixelHeight(want));
    ASSERT_EQ(ImageBitDepth(got), ImageBitDepth(want));
    ASSERT_EQ(got.HasAlpha(), want.HasAlpha());
    EXPECT_EQ(got.TransparentIndex(), want.TransparentIndex());
    for (int y = 0; y < want.Height(); ++y) {
        for (int x = 0; x < want.Width(); ++x) {
            const platform::PaletteColor a = got.ColorAt(x, y), b = want.ColorAt(x, y);
            EXPECT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue)
                << "pixel " << x << "," << y;
            if (want.HasAlpha()) {
                EXPECT_EQ(got.AlphaRow(y)[x], want.AlphaRow(y)[x]) << "alpha " << x << "," << y;
            }
        }
    }
}

// A chunk of `type` holding `head` and then `size` bytes of 'x', as it
// goes into a file; made once, since a large one is costly to copy.
std::string BigChunk(const std::string& type, const std::string& head, size_t size) {
    std::string bytes = Be32(static_cast<uint32_t>(head.size() + size)) + type + head;
    bytes.resize(bytes.size() + size, 'x');
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 4),
                            static_cast<uInt>(bytes.size() - 4));
    return bytes + Be32(static_cast<uint32_t>(crc));
}

std::string WithChunkBeforeImageData(const std::string& png, const std::string& chunk) {
    const size_t idat = png.find("IDAT") - 4;
    std::string out;
    out.reserve(png.size() + chunk.size());
    return out.append(png, 0, idat).append(chunk).append(png, idat);
}

std::string WithoutChunk(const std::string& png, const std::string& type) {
    std::vector<Chunk> chunks;
    for (Chunk& c : Chunks(png)) {
        if (c.type != type) {
            chunks.push_back(std::move(c));
        }
    }
    return Assemble(chunks);
}

// Pictures that take each way rows go into the image: straight (palette),
// through a row buffer (RGBA), and whole through row pointers (interlaced,
// with an odd height, so that the last pass ends on a row without data).
std::vector<std::pair<const char*, std::string>> LenientPictures() {
    std::vector<std::pair<const char*, std::string>> pictures;
    PngSpec palette;
    palette.width = 5, palette.height = 3, palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {kRed, kGreen, kBlue, kWhite};
    for (int y = 0; y < palette.height; ++y) {
        std::string row;
        for (int x = 0; x < palette.width; ++x) {
            row += static_cast<char>((x + y) % 4);
        }
        palette.rows.push_back(row);
    }
    pictures.emplace_back("palette", Png(palette));

    PngSpec rgba;
    rgba.width = 4, rgba.height = 3, rgba.colorType = PNG_COLOR_TYPE_RGBA;
    for (int y = 0; y < rgba.height; ++y) {
        std::string row;
        for (int x = 0; x < rgba.width; ++x) {
            row += std::string{static_cast<char>(40 * x), static_cast<char>(70 * y),
                               static_cast<char>(200), static_cast<char>(60 * x + 10 * y)};
        }
        rgba.rows.push_back(row);
    }
    pictures.emplace_back("RGBA", Png(rgba));

    PngSpec interlaced;
    interlaced.width = 9, interlaced.height = 7, interlaced.colorType = PNG_COLOR_TYPE_RGB;
    interlaced.interlaced = true;
    for (int y = 0; y < interlaced.height; ++y) {
        std::string row;
        for (int x = 0; x < interlaced.width; ++x) {
            row += std::string{static_cast<char>(25 * x), static_cast<char>(30 * y),
                               static_cast<char>(7 * x * y)};
        }
        interlaced.rows.push_back(row);
    }
    pictures.emplace_back("interlaced RGB", Png(interlaced));

    PngSpec interlacedAlpha = interlaced;
    interlacedAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    interlacedAlpha.rows.clear();
    for (int y = 0; y < interlacedAlpha.height; ++y) {
        std::string row;
        for (int x = 0; x < interlacedAlpha.width; ++x) {
            row += std::string{static_cast<char>(20 * x + y), static_cast<char>(255 - 9 * y)};
        }
        interlacedAlpha.rows.push_back(row);
    }
    pictures.emplace_back("interlaced grey and alpha", Png(interlacedAlpha));
    return pictures;
}

constexpr uint64_t kSmallPeak = 1 << 20;
constexpr size_t kNineMegabytes = 9 << 20;

}  // namespace

TEST(PngLeniency, AWholePictureIsReadWhateverFollowsItsRows) {
    const std::string text = BigChunk("tEXt", std::string("Comment\0", 8), kNineMegabytes);
    const std::string privateChunk = BigChunk("prVt", "", kNineMegabytes);
    const std::string profile = BigChunk("iCCP", std::string("p\0\0", 3), kNineMegabytes);
    const std::string critical = BigChunk("PRVT", "", kNineMegabytes);
    struct Damage {
        const char* name;
        std::function<std::string(const std::string& png)> apply;
        bool read;
        bool onePicture = false;  // what it does is the same for every picture
    };
    const Damage damages[] = {
        {"64 bytes of extra zlib data after the rows",
         [](const std::string& png) {
             return WithImageData(png, Deflate(Inflate(ImageData(png)) + std::string(64, '\0')));
         },
         true},
        {"the Adler-32 missing",
         [](const std::string& png) {
             const std::string stream = Deflate(Inflate(ImageData(png)));
             return WithImageData(png, stream.substr(0, stream.size() - 4));
         },
         true},
        {"a wrong Adler-32",
         [](const std::string& png) {
             std::string stream = Deflate(Inflate(ImageData(png)));
             stream.back() = static_cast<char>(stream.back() ^ 0x5A);
             return WithImageData(png, stream);
         },
         true},
        {"no IEND", [](const std::string& png) { return WithoutChunk(png, "IEND"); }, true},
        // The file ending after the rows, as a copy cut short does.
        {"the file ending in the image data's last CRC",
         [](const std::string& png) {
             const std::string cut = WithoutChunk(png, "IEND");
             return cut.substr(0, cut.size() - 4);
         },
         true},
        {"the file ending inside the Adler-32",
         [](const std::string& png) {
             const std::string cut = WithoutChunk(png, "IEND");
             return cut.substr(0, cut.size() - 4 - 2);
         },
         true},
        {"the file ending right after the last deflate byte",
         [](const std::string& png) {
             const std::string cut = WithoutChunk(png, "IEND");
             return cut.substr(0, cut.size() - 4 - 4);
         },
         true},
        {"16 zero bytes after the stream's end, in its chunk",
         [](const std::string& png) {
             return WithImageData(png, ImageData(png) + std::string(16, '\0'));
         },
         true},
        {"a second zlib stream after the stream's end, in its chunk",
         [](const std::string& png) {
             return WithImageData(png, ImageData(png) + Deflate("more rows"));
         },
         true},
        {"a second zlib stream in a chunk of its own",
         [](const std::string& png) {
             return WithImageDataIn(png, {ImageData(png), Deflate("more rows")});
         },
         true},
        {"a 9 MB tEXt nothing reads",
         [&](const std::string& png) { return WithChunkBeforeImageData(png, text); }, true, true},
        {"a 9 MB private ancillary chunk",
         [&](const std::string& png) { return WithChunkBeforeImageData(png, privateChunk); }, true,
         true},
        {"a 9 MB colour profile",
         [&](const std::string& png) { return WithChunkBeforeImageData(png, profile); }, true,
         true},
        {"the last byte of the rows missing",
         [](const std::string& png) {
             const std::string raw = Inflate(ImageData(png));
             return WithImageData(png, Deflate(raw.substr(0, raw.size() - 1)));
         },
         false},
        {"the stream cut inside the rows",
         [](const std::string& png) {
             const std::string stream = ImageData(png);
             return WithImageData(png, stream.substr(0, 4));
         },
         false},
        {"a 9 MB private critical chunk",
         [&](const std::string& png) { return WithChunkBeforeImageData(png, critical); }, false,
         true},
    };
    bool first = true;
    for (const auto& [pictureName, png] : LenientPictures()) {
        const Outcome whole = DecodeCounted(png, platform::kImagePng);
        ASSERT_TRUE(whole.read) << pictureName;
        for (const Damage& d : damages) {
            if (d.onePicture && !first) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << pictureName << ", " << d.name);
            const Outcome damaged = DecodeCounted(d.apply(png), platform::kImagePng);
            EXPECT_LT(damaged.peak, kSmallPeak);
            EXPECT_LE(damaged.work, damaged.workLimit);
            ASSERT_EQ(damaged.read, d.read);
            if (d.read) {
                ExpectSamePicture(damaged.image, whole.image);
            } else {
                EXPECT_FALSE(ImageHasPixels(damaged.image));
            }
            // Each in one pass over the file, a wrong Adler-32 too.
            const std::string bytes = d.apply(png);
            if (bytes.size() <= kPipeBytes) {
                EXPECT_EQ(DecodeFromPipe(bytes, platform::kImagePng).read, d.read);
            }
        }
        first = false;
    }
}

// A file cut short in its last row is refused, in one pass; a wrong Adler-32
// is a warning wherever the rows end. Only a stream that ends four bytes or
// more before its chunk does and has a wrong Adler-32 is read twice (zlib
// finds the checksum while the last row is made, and libpng then drops the
// row): the second pass, without the check, reads it.
TEST(PngLeniency, TheLastRowAndTheAdler32) {
    // Noise, which deflate stores as it is: a cut in the stream is a cut in
    // the rows.
    PngSpec noise;
    noise.width = 300, noise.height = 40, noise.colorType = PNG_COLOR_TYPE_RGB;
    uint32_t seed = 12345;
    for (int y = 0; y < noise.height; ++y) {
        std::string row;
        for (int x = 0; x < 3 * noise.width; ++x) {
            seed = seed * 1103515245u + 12345u;
            row += static_cast<char>(seed >> 24);
        }
        noise.rows.push_back(row);
    }
    const std::string png = Png(noise);
    const Outcome whole = DecodeCounted(png, platform::kImagePng);
    ASSERT_TRUE(whole.read);
    const std::string stream = ImageData(png);
    std::string wrongAdler = stream;
    wrongAdler.back() = static_cast<char>(wrongAdler.back() ^ 0x5A);
    const std::string noEnd = WithoutChunk(png, "IEND");
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        bool onePass;
    } const cases[] = {
        {"a wrong Adler-32", WithImageData(png, wrongAdler), true, true},
        {"a wrong Adler-32 in a chunk of its own",
         WithImageDataIn(
             png, {stream.substr(0, stream.size() - 4), wrongAdler.substr(stream.size() - 4)}),
         true, true},
        {"a wrong Adler-32 and 16 bytes after it, in its chunk",
         WithImageData(png, wrongAdler + std::string(16, '\0')), true, false},
        {"the file cut 100 bytes into the last row", noEnd.substr(0, noEnd.size() - 8 - 801), false,
         true},
        {"the file cut a byte before the end of the rows", noEnd.substr(0, noEnd.size() - 8 - 1),
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = DecodeCounted(c.bytes, platform::kImagePng);
        ASSERT_EQ(o.read, c.read);
        if (c.read) {
            ExpectSamePicture(o.image, whole.image);
        }
        ASSERT_LE(c.bytes.size(), kPipeBytes);
        EXPECT_EQ(DecodeFromPipe(c.bytes, platform::kImagePng).read, c.read && c.onePass);
    }
}

// The CRC of every chunk of image data guards it, the last one's too, in
// whatever chunks the stream lies; a wrong one refuses the file.
TEST(PngLeniency, EveryImageDataCrcIsChecked) {
    for (const auto& [pictureName, png] : LenientPictures()) {
        const Outcome whole = DecodeCounted(png, platform::kImagePng);
        ASSERT_TRUE(whole.read) << pictureName;
        const std::string stream = ImageData(png);
        ASSERT_GT(stream.size(), 8u);
        const std::string two = WithImageDataIn(png, {stream.substr(0, 6), stream.substr(6)});
        // The last chunk holding the Adler-32 alone.
        const std::string three =
            WithImageDataIn(png, {stream.substr(0, 6), stream.substr(6, stream.size() - 10),
                                  stream.substr(stream.size() - 4)});
        struct Case {
            const char* name;
            std::string bytes;
            bool read;
        } const cases[] = {
            {"in two chunks", two, true},
            {"in three chunks", three, true},
            {"a wrong CRC on the only chunk", WithWrongCrc(png, "IDAT", 0), false},
            {"a wrong CRC on the first of two", WithWrongCrc(two, "IDAT", 0), false},
            {"a wrong CRC on the last of two", WithWrongCrc(two, "IDAT", 1), false},
            {"a wrong CRC on the Adler-32's chunk", WithWrongCrc(three, "IDAT", 2), false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << pictureName << ", " << c.name);
            const Outcome o = DecodeCounted(c.bytes, platform::kImagePng);
            ASSERT_EQ(o.read, c.read);
            if (c.read) {
                ExpectSamePicture(o.image, whole.image);
            } else {
                EXPECT_FALSE(ImageHasPixels(o.image));
            }
        }
    }
}

TEST(DecodeBounds, PngImageDataIsBoundedByItsRows) {
    PngSpec one;
    one.width = 1, one.height = 1, one.colorType = PNG_COLOR_TYPE_RGB;
    one.rows = {std::string("\x10\x20\x30", 3)};
    const std::string png = Png(one);
    const std::string raw = Inflate(ImageData(png));

    // A stream that goes on for 16 MB after the row: its 16 KB are read to
    // the end of their chunk, to check its CRC, within the small bound
    // of a stream's tail, which the rows' data does not count.
    const std::string trailing = Deflate(raw, 16 << 20);
    ASSERT_GT(trailing.size(), 15000u);

    // Empty stored blocks before the row: no encoder writes 100 KB of
    // image data for one pixel.
    std::string padded = "\x78\x01";
    for (int i = 0; i < 20000; ++i) {
        padded += std::string("\x00\x00\x00\xFF\xFF", 5);
    }
    padded += std::string("\x01\x04\x00\xFB\xFF", 5) + raw;
    const uLong adler =
        adler32(1, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size()));
    padded += Be32(static_cast<uint32_t>(adler));
    ASSERT_EQ(Inflate(padded), raw);

    struct Case {
        const char* name;
        std::string stream;
        bool read;
        uint64_t maxWork;  // image data read before the row's end: bytes, and 12 a chunk
    } const cases[] = {
        {"16 MB after the row", trailing, true, 8192 + 12},
        {"100 KB of empty blocks before the row", padded, false, 80 * 1024},
    };
    const Outcome whole = DecodeCounted(png, platform::kImagePng);
    ASSERT_TRUE(whole.read);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = DecodeCounted(WithImageData(png, c.stream), platform::kImagePng);
        EXPECT_EQ(o.read, c.read);
        EXPECT_LE(o.work, c.maxWork);
        EXPECT_LT(o.peak, kSmallPeak);
        if (c.read) {
            ExpectSamePicture(o.image, whole.image);
        }
    }
}

namespace {

// The progressive JPEG with its second scan repeated `repeats` more times.
std::string WithRepeatedScan(const std::string& jpeg, int repeats) {
    const size_t first = ScanMarker(jpeg, 1);
    const size_t next = ScanMarker(jpeg, 2);
    EXPECT_NE(next, 0u);
    std::string bytes = jpeg.substr(0, next);
    for (int i = 0; i < repeats; ++i) {
        bytes += jpeg.substr(first, next - first);
    }
    return bytes + jpeg.substr(next);
}

}  // namespace

namespace {

// The progressive JPEG with its last scan repeated `repeats` more times.
std::string WithLastScanRepeated(const std::string& jpeg, int repeats) {
    size_t last = 0;
    for (int n = 1; ScanMarker(jpeg, n) != 0; ++n) {
        last = ScanMarker(jpeg, n);
    }
    const size_t end = jpeg.rfind("\xFF\xD9");
    EXPECT_GT(end, last);
    std::string bytes = jpeg.substr(0, end);
    for (int i = 0; i < repeats; ++i) {
        bytes += jpeg.substr(last, end - last);
    }
    return bytes + jpeg.substr(end);
}

}  // namespace

// A scan costs 8 units a block, one more for every eight coefficients of
// its band, two when it refines: libjpeg's grey progression is worth 85
// units a block, against an allowance of 256.
TEST(DecodeBounds, ProgressiveScansAreBoundedByTheirWork) {
    // 256 x 256 grey: 1024 blocks. Flat, so that each scan is a few bytes.
    constexpr uint64_t kBlocks = 1024;
    const std::string jpeg = Jpeg(256, 256, 1, std::string(256 * 256, '\x80'), true);
    struct Case {
        const char* name;
        std::string bytes;
        uint64_t units;  // what the file's scans would cost, a block
        bool read;
    } const cases[] = {
        {"as written", jpeg, 85, true},
        // The second scan, coefficients 1 to 5 first, costs 8 a block.
        {"20 more first scans", WithRepeatedScan(jpeg, 20), 85 + 20 * 8, true},
        {"200 more first scans", WithRepeatedScan(jpeg, 200), 85 + 200 * 8, false},
        {"900 more first scans", WithRepeatedScan(jpeg, 900), 85 + 900 * 8, false},
        // The last, refining coefficients 1 to 63, costs 23.
        {"6 more refinements", WithLastScanRepeated(jpeg, 6), 85 + 6 * 23, true},
        {"40 more refinements", WithLastScanRepeated(jpeg, 40), 85 + 40 * 23, false},
        {"900 more refinements", WithLastScanRepeated(jpeg, 900), 85 + 900 * 23, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.bytes.size(), 32000u);
        const Outcome o = DecodeCounted(c.bytes, platform::kImageJpeg);
        EXPECT_EQ(o.read, c.read);
        EXPECT_LT(o.peak, 2 * kSmallPeak);
        // The allowance follows the picture, and a refusal comes at the
        // latest with the scan that passes it.
        EXPECT_EQ(o.workLimit, 256 * kBlocks + 65536);
        if (c.read) {
            EXPECT_EQ(o.work, c.units * kBlocks);
        } else {
            EXPECT_GT(o.work, o.workLimit);
            EXPECT_LE(o.work, o.workLimit + 23 * kBlocks);
        }
    }
    // What libjpeg writes itself stays far within: its colour progression
    // (4:2:0, 1536 blocks) is worth 74 2/3 units a block.
    std::string samples;
    for (int i = 0; i < 256 * 256 * 3; ++i) {
        samples += static_cast<char>((i * 7919) >> 5);
    }
    const Outcome colour = DecodeCounted(Jpeg(256, 256, 3, samples, true), platform::kImageJpeg);
    ASSERT_TRUE(colour.read);
    EXPECT_EQ(colour.work, 114688u);
    EXPECT_GE(colour.workLimit, 4 * colour.work);
}

TEST(DecodeBounds, JpegMarkerSegmentsAreNotHeld) {
    // Fifty APP1 segments of 60 KB each: only one is ever held at a time.
    const std::string jpeg = Jpeg(16, 16, 3, std::string(16 * 16 * 3, '\x60'));
    std::string segment = "\xFF\xE1\xEA\x62";  // 60002 bytes with the length
    segment += "Exif" + std::string(2, '\0') + std::string(60000 - 6, 'e');
    std::string bytes = jpeg.substr(0, 2);
    for (int i = 0; i < 50; ++i) {
        bytes += segment;
    }
    bytes += jpeg.substr(2);
    const Outcome o = DecodeCounted(bytes, platform::kImageJpeg);
    ASSERT_TRUE(o.read);
    EXPECT_EQ(ImagePixelWidth(o.image), 16);
    EXPECT_LT(o.peak, kSmallPeak);
}

namespace {

// Where a GIF's first frame keeps its LZW data: the offset of its code size
// byte and of the end of its sub-blocks.
std::pair<size_t, size_t> FrameData(const std::string& gif) {
    auto byte = [&gif](size_t at) { return static_cast<unsigned char>(gif.at(at)); };
    size_t at = 13;
    if (byte(10) & 0x80) {
        at += 3u << ((byte(10) & 7) + 1);
    }
    auto skipBlocks = [&](size_t from) {
        while (byte(from) != 0) {
            from += 1 + byte(from);
        }
        return from + 1;
    };
    while (byte(at) == 0x21) {
        at = skipBlocks(at + 2);
    }
    EXPECT_EQ(byte(at), 0x2C);
    const unsigned packed = byte(at + 9);
    at += 10;
    if (packed & 0x80) {
        at += 3u << ((packed & 7) + 1);
    }
    return {at, skipBlocks(at + 1)};
}

std::string SubBlocks(const std::string& data) {
    std::string blocks;
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        blocks += static_cast<char>(n);
        blocks += data.substr(at, n);
    }
    return blocks + '\0';
}

// The GIF with `clears` clear codes before its frame's own codes.
std::string WithClearCodes(const std::string& gif, int clears) {
    const auto [codeSize, end] = FrameData(gif);
    const int minimum = static_cast<unsigned char>(gif[codeSize]);
    std::string data;
    for (size_t at = codeSize + 1; static_cast<unsigned char>(gif[at]) != 0;
         at += 1 + static_cast<unsigned char>(gif[at])) {
        data += gif.substr(at + 1, static_cast<unsigned char>(gif[at]));
    }
    std::string packed;
    uint32_t bits = 0;
    int count = 0;
    auto put = [&](uint32_t value, int width) {
        bits |= value << count;
        count += width;
        while (count >= 8) {
            packed += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < clears; ++i) {
        put(1u << minimum, minimum + 1);
    }
    for (unsigned char b : data) {
        put(b, 8);
    }
    if (count > 0) {
        packed += static_cast<char>(bits & 0xFF);
    }
    return gif.substr(0, codeSize + 1) + SubBlocks(packed) + gif.substr(end);
}

}  // namespace

// libjpeg looks at every byte it reads, so the bytes it reads are bounded:
// 64 MB before the frame header, 256 more a block of the picture after it.
// Long segments are passed over unread and count for nothing.
TEST(DecodeBounds, TheBytesAJpegIsReadFromAreBounded) {
    const std::string jpeg = Jpeg(16, 16, 3, std::string(16 * 16 * 3, '\x60'));
    auto withSegments = [&](const std::string& segment, size_t bytes) {
        return jpeg.substr(0, 2) + Repeated(segment, bytes / segment.size() + 1) + jpeg.substr(2);
    };
    const std::string empty("\xFF\xFE\x00\x02", 4);  // a comment of nothing
    std::string large = "\xFF\xFE\xEA\x62";          // one of 60000 bytes
    large += std::string(60000, 'c');
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
    } const cases[] = {
        {"1 MB of empty comments", withSegments(empty, 1 << 20), true},
        {"70 MB of empty comments", withSegments(empty, 70 << 20), false},
        {"70 MB of comments of 60000 bytes", withSegments(large, 70 << 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = DecodeCounted(c.bytes, platform::kImageJpeg);
        EXPECT_EQ(o.read, c.read);
        EXPECT_LT(o.peak, kSmallPeak);
        if (c.read) {
            EXPECT_EQ(ImagePixelWidth(o.image), 16);
        }
    }
}

TEST(DecodeBounds, GifCodesAreBoundedByTheFramesPixels) {
    GifSpec desc;
    desc.screenWidth = 3, desc.screenHeight = 3, desc.width = 3, desc.height = 3;
    desc.palette = {kBlack, kWhite};
    desc.indices = {0, 1, 0, 1, 1, 0, 0, 0, 1};
    const std::string gif = Gif(desc);
    const Outcome whole = DecodeCounted(gif, platform::kImageGif);
    ASSERT_TRUE(whole.read);
    struct Case {
        int clears;
        bool read;
    } const cases[] = {{0, true}, {1000, true}, {20000, false}, {200000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clears << " clear codes");
        const Outcome o = DecodeCounted(WithClearCodes(gif, c.clears), platform::kImageGif);
        EXPECT_EQ(o.read, c.read);
        EXPECT_LT(o.peak, kSmallPeak);
        // What is allowed follows the frame: 9 pixels, some KB of codes.
        EXPECT_LE(o.workLimit, 8192u);
        EXPECT_LE(o.work, o.workLimit + 256);
        if (c.read) {
            ExpectSamePicture(o.image, whole.image);
        }
    }
}

// What comes before the picture is bounded by its number, not its bytes:
// a GIF's extension blocks before the first frame, a PNG's unused chunks
// before the image data, and empty image data chunks, which the rows' data
// counts at their twelve bytes each.
TEST(DecodeBounds, BlocksAndChunksBeforeThePictureAreBounded) {
    GifSpec desc;
    desc.screenWidth = 2, desc.screenHeight = 2, desc.width = 2, desc.height = 2;
    desc.palette = {kBlack, kWhite};
    desc.indices = {0, 1, 1, 0};
    const std::string gif = Gif(desc);
    const size_t frame = 13 + 6;  // after the screen and its two colours
    auto withComments = [&](size_t count) {
        // Each a comment of one byte.
        return gif.substr(0, frame) + Repeated(std::string("\x21\xFE\x01\x63\x00", 5), count) +
               gif.substr(frame);
    };
    PngSpec one;
    one.width = 1, one.height = 1, one.colorType = PNG_COLOR_TYPE_RGB;
    one.rows = {std::string("\x10\x20\x30", 3)};
    const std::string png = Png(one);
    auto withChunks = [&](const Chunk& chunk, size_t count) {
        return WithChunkBeforeImageData(png, Repeated(ChunkBytes(chunk), count));
    };
    struct Case {
        const char* name;
        std::string bytes;
        int format;
        bool read;
    } const cases[] = {
        {"a GIF after 1000 comments", withComments(1000), platform::kImageGif, true},
        // A million blocks: each comment's byte and its terminator.
        {"a GIF after 524287 comments", withComments(524287), platform::kImageGif, true},
        {"a GIF after 524288 comments", withComments(524288), platform::kImageGif, false},
        {"a PNG after 1000 small tEXt", withChunks({"tEXt", std::string("a\0b", 3)}, 1000),
         platform::kImagePng, true},
        {"a PNG after 1100000 empty private chunks", withChunks({"prVt", ""}, 1100000),
         platform::kImagePng, false},
        {"a PNG after 1000 empty IDAT", withChunks({"IDAT", ""}, 1000), platform::kImagePng, true},
        {"a PNG after 10000 empty IDAT", withChunks({"IDAT", ""}, 10000), platform::kImagePng,
         false},
    };
    const Outcome gifWhole = DecodeCounted(gif, platform::kImageGif);
    const Outcome pngWhole = DecodeCounted(png, platform::kImagePng);
    ASSERT_TRUE(gifWhole.read && pngWhole.read);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = DecodeCounted(c.bytes, c.format);
        ASSERT_EQ(o.read, c.read);
        EXPECT_LT(o.peak, kSmallPeak);
        if (c.read) {
            ExpectSamePicture(o.image,
                              c.format == platform::kImageGif ? gifWhole.image : pngWhole.image);
        }
    }
}
