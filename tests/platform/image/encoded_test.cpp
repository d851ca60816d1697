// A JPEG or PNG read from a file keeps where the file's own bytes lie, for a
// printed page, which reads them again (and only as they were); turns keep
// them, every other change of the pixels drops them.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

#include <gtest/gtest.h>

#include "decode_helpers.h"
#include "platform/gfx/page_image_stream.h"
#include "platform/text/codecs.h"
#include "png_chunks.h"
#include "temp_folder.h"

using namespace image_fixtures;

namespace {

std::string ColourJpeg(int width, int height) {
    return Jpeg(width, height, 3, std::string(static_cast<size_t>(width) * height * 3, '\x80'));
}

// A JPEG of one flat colour written by libjpeg with `components` (1, 3 or
// 4, CMYK), progressive when asked.
std::string MadeJpeg(int components, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(8 * components, 0x60);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

// What a page's document gets from the picture's stream.
std::string Written(const platform::PageImageStream& stream, bool* ok = nullptr) {
    std::string out;
    const bool written = stream.Write([&out](const uint8_t* data, size_t size) {
        out.append(reinterpret_cast<const char*>(data), size);
        return true;
    });
    if (ok)
        *ok = written;
    return out;
}

TEST(EncodedPicture, AJpegFileKeepsItsBytes) {
    testing_support::TempFolder folder;
    const std::string jpeg = ColourJpeg(6, 4);
    folder.WriteBytes("cover.jpg", jpeg);
    CxImage image;
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.jpg"), 3));
    ASSERT_TRUE(image.Encoded());
    ASSERT_TRUE(image.Encoded()->stream);
    EXPECT_EQ(image.Encoded()->stream->Length(), jpeg.size());
    EXPECT_EQ(Written(*image.Encoded()->stream), jpeg);
    EXPECT_NE(image.Encoded()->stream->Entries().find("/DCTDecode"), std::string::npos);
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

// Grey and colour JPEGs, baseline or progressive, go to a page as they
// are; CMYK ones are printed from their pixels.
TEST(EncodedPicture, OnlyFilesAPageTakesAsTheyAreAreKept) {
    struct Case {
        int components;
        bool progressive;
        bool kept;
    } cases[] = {{3, false, true}, {3, true, true}, {1, true, true}, {4, false, false}};
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        folder.WriteBytes("cover.jpg", MadeJpeg(c.components, c.progressive));
        CxImage image;
        ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.jpg"), 3)) << c.components;
        EXPECT_EQ(image.Encoded() != nullptr, c.kept) << c.components << c.progressive;
    }
}

TEST(EncodedPicture, TurnsKeepThemAndTurnThePictureAsShown) {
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
        EXPECT_EQ(image.EncodedLie(), platform::EncodedOrientation{}) << c.angle;
        EXPECT_EQ(image.Orientation().turns, c.turns) << c.angle;
        EXPECT_FALSE(image.Orientation().mirrored);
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

    // A PNG keeps its rows' place in its file.
    PngSpec desc;
    desc.width = 1, desc.height = 1, desc.colorType = PNG_COLOR_TYPE_GRAY;
    desc.rows = {std::string(1, '\x10')};
    folder.WriteBytes("cover.png", Png(desc));
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.png"), 4));
    ASSERT_TRUE(image.Encoded());
    EXPECT_TRUE(image.Encoded()->stream);
    EXPECT_FALSE(image.Encoded()->anySize);
}

// The page gets the bytes only as they were when the picture was read: a
// file changed since or gone fails the page instead of printing another
// picture.
TEST(EncodedPicture, AChangedFileIsNeverPrinted) {
    struct Case {
        const char* name;
        const char* file;
        int format;
        size_t changed;  // the byte from the end that changes; 0: removed
    } cases[] = {
        {"JPEG changed", "cover.jpg", 3, 40},
        {"JPEG removed", "cover.jpg", 3, 0},
        {"PNG rows changed", "cover.png", 4, 17},  // IDAT's last byte, before its CRC and IEND
        {"PNG removed", "cover.png", 4, 0},
    };
    PngSpec desc;
    desc.width = 2, desc.height = 1, desc.colorType = PNG_COLOR_TYPE_RGB;
    desc.rows = {std::string("\x10\x20\x30\x40\x50\x60", 6)};
    const std::string png = Png(desc);
    const std::string jpeg = ColourJpeg(6, 4);
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        const std::string& bytes = c.format == 3 ? jpeg : png;
        folder.WriteBytes(c.file, bytes);
        CxImage image;
        ASSERT_TRUE(ReadImageFile(image, folder.Path(c.file), c.format)) << c.name;
        ASSERT_TRUE(image.Encoded() && image.Encoded()->stream) << c.name;
        bool ok = false;
        Written(*image.Encoded()->stream, &ok);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_TRUE(image.Encoded()->stream->Available()) << c.name;
        const std::string path = platform::ToUtf8(folder.Path(c.file));
        ASSERT_EQ(std::remove(path.c_str()), 0) << c.name;
        if (c.changed != 0) {
            std::string other = bytes;
            other[other.size() - c.changed] ^= 0x01;
            folder.WriteBytes(c.file, other);
        }
        Written(*image.Encoded()->stream, &ok);
        EXPECT_FALSE(ok) << c.name;
        // A page drawn now takes the pixels instead. (A file written again
        // within the clock's grain may look the same until its bytes are
        // read: Write() is the check that always holds.)
        if (c.changed == 0) {
            EXPECT_FALSE(image.Encoded()->stream->Available()) << c.name;
        }
    }
}

// A page takes a PNG's rows as they are only where they alone give the
// picture: 8-bit grey, colour or palette, not interlaced, no transparency.
TEST(EncodedPicture, OnlyPngRowsAPageTakesAsTheyAreAreKept) {
    struct Case {
        const char* name;
        int colorType;
        int bitDepth;
        bool interlaced;
        bool transparent;
        bool kept;
    } cases[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, true},
        {"colour", PNG_COLOR_TYPE_RGB, 8, false, false, true},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false, true},
        {"interlaced", PNG_COLOR_TYPE_RGB, 8, true, false, false},
        {"16-bit", PNG_COLOR_TYPE_RGB, 16, false, false, false},
        {"4-bit palette", PNG_COLOR_TYPE_PALETTE, 4, false, false, false},
        {"alpha", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false},
        {"transparent grey", PNG_COLOR_TYPE_GRAY, 8, false, true, false},
    };
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        PngSpec desc;
        desc.width = 3, desc.height = 2, desc.colorType = c.colorType, desc.bitDepth = c.bitDepth;
        desc.interlaced = c.interlaced;
        const int channels = c.colorType == PNG_COLOR_TYPE_RGB         ? 3
                             : c.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                                                                       : 1;
        if (c.colorType == PNG_COLOR_TYPE_PALETTE)
            desc.palette = {{10, 20, 30}, {40, 50, 60}};
        if (c.transparent)
            desc.transparentGrey = 1;
        const size_t rowBytes = (3 * channels * c.bitDepth + 7) / 8;
        desc.rows = {std::string(rowBytes, '\x01'), std::string(rowBytes, '\x00')};
        folder.WriteBytes("cover.png", Png(desc));
        CxImage image;
        ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.png"), 4)) << c.name;
        EXPECT_EQ(image.Encoded() != nullptr && image.Encoded()->stream != nullptr, c.kept)
            << c.name;
    }
}

// A PNG's rows go to a page as they are only when their zlib stream was
// read whole and checked. A wrong or missing Adler-32, or bytes after the
// stream's end in its chunk, leave the picture read as it is, and the page
// compresses its pixels afresh, into a stream whose checksum holds. So does
// more image data after the stream's chunk: the reader cannot tell it from
// the rest of an Adler-32 that runs on into the next chunk.
TEST(EncodedPicture, OnlyACheckedStreamOfRowsIsKept) {
    PngSpec desc;
    desc.width = 3, desc.height = 2, desc.colorType = PNG_COLOR_TYPE_RGB;
    desc.rows = {std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9),
                 std::string("\xA0\xB0\xC0\xD0\xE0\xF0\x01\x02\x03", 9)};
    const std::vector<Rgb> pixels = {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0x70, 0x80, 0x90},
                                     {0xA0, 0xB0, 0xC0}, {0xD0, 0xE0, 0xF0}, {0x01, 0x02, 0x03}};
    const std::string png = Png(desc);
    const std::string stream = ImageData(png);
    std::string wrongAdler = stream;
    wrongAdler.back() = static_cast<char>(wrongAdler.back() ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
        bool kept;
    } const cases[] = {
        {"as written", png, true},
        {"in two chunks", WithImageDataIn(png, {stream.substr(0, 5), stream.substr(5)}), true},
        {"a zlib stream after it, in a chunk of its own",
         WithImageDataIn(png, {stream, Deflate("more rows")}), false},
        {"the Adler-32 in two chunks",
         WithImageDataIn(png,
                         {stream.substr(0, stream.size() - 2), stream.substr(stream.size() - 2)}),
         false},
        {"a wrong Adler-32", WithImageData(png, wrongAdler), false},
        {"the Adler-32 missing", WithImageData(png, stream.substr(0, stream.size() - 4)), false},
        // The image data's chunk its last, without its CRC or what follows.
        {"the file ending before the Adler-32",
         WithImageData(png, stream).substr(0, png.size() - 12 - 4 - 4), false},
        {"16 zero bytes after the stream's end", WithImageData(png, stream + std::string(16, '\0')),
         false},
        {"a zlib stream after its end", WithImageData(png, stream + Deflate("more rows")), false},
    };
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteBytes("cover.png", c.bytes);
        CxImage image;
        ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.png"), 4));
        ExpectPixels(image, pixels);
        const bool kept = image.Encoded() != nullptr && image.Encoded()->stream != nullptr;
        ASSERT_EQ(kept, c.kept);
        if (kept) {
            // Exactly the stream, without what follows it.
            EXPECT_EQ(Written(*image.Encoded()->stream), stream);
            continue;
        }
        platform::PixelBlock block;
        block.rows = image.Row(0);
        block.stride = static_cast<std::ptrdiff_t>(image.Stride());
        block.width = image.Width();
        block.height = image.Height();
        const auto compressed = platform::CompressPixels(block);
        ASSERT_TRUE(compressed);
        // Inflate checks the Adler-32: each row, its filter byte first.
        EXPECT_EQ(Inflate(Written(*compressed)).size(), 2u * (1 + 9));
    }
}

// The reader keeps an EXIF-turned photo's rows as coded and shows the
// picture as its orientation says, so that a page turns the coded picture
// the same way and no turned copy is ever made.
TEST(EncodedPicture, TheOrientationIsTheFilesOwn) {
    // 16 x 8 pixels in four quadrants of their own colour.
    constexpr int kW = 16, kH = 8;
    const Rgb quadrant[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    auto coded = [&](int x, int y) { return quadrant[(x >= kW / 2) + 2 * (y >= kH / 2)]; };
    std::string samples;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb c = coded(x, y);
            samples +=
                {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
        }
    const std::string jpeg = Jpeg(kW, kH, 3, samples);
    testing_support::TempFolder folder;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        folder.WriteBytes("photo.jpg", WithExifOrientation(jpeg, orientation));
        CxImage image;
        ASSERT_TRUE(ReadImageFile(image, folder.Path("photo.jpg"), 3)) << orientation;
        ASSERT_TRUE(image.Encoded()) << orientation;
        EXPECT_EQ(image.Encoded()->width, kW) << orientation;
        EXPECT_EQ(image.Encoded()->height, kH) << orientation;
        EXPECT_EQ(image.EncodedLie(), platform::EncodedOrientation{}) << orientation;
        EXPECT_EQ(image.Width(), kW) << orientation;
        const platform::EncodedOrientation lie = image.Orientation();
        // Each quadrant's centre, taken through the orientation, shows its
        // colour in the picture as shown.
        for (int q = 0; q < 4; ++q) {
            double x = (q % 2) * kW / 2.0 + kW / 4.0;
            double y = (q / 2) * kH / 2.0 + kH / 4.0;
            double w = kW, h = kH;
            if (lie.mirrored)
                x = w - x;
            for (int i = 0; i < lie.turns; ++i) {
                const double turnedX = h - y;
                y = x;
                x = turnedX;
                std::swap(w, h);
            }
            ASSERT_EQ(ImagePixelWidth(image), static_cast<int>(w)) << orientation;
            const platform::PaletteColor c =
                image.ShownColorAt(static_cast<int>(x), static_cast<int>(y));
            EXPECT_TRUE(SameColor(c, quadrant[q], 40))
                << "orientation " << orientation << " quadrant " << q;
        }
    }
}

}  // namespace
