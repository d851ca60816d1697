// Where the picture lands on the printed page: printed through the private
// cupsd at 600 and at 1440 x 720 dpi, the PDF rendered at 1200 dpi and the
// picture's edges measured against the template's millimetres.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../platform/print/print_test_support.h"
#include "image_fixtures.h"
#include "platform/text/codecs.h"
#include "print_fixture.h"

namespace print_test {
namespace {

constexpr int kRenderDpi = 1200;
constexpr int kPictureWidth = 60;
constexpr int kPictureHeight = 40;
constexpr COLORREF kFrame = 0x00FF00;   // green: told apart from the black frame
constexpr COLORREF kInside = 0x808080;  // grey
constexpr COLORREF kMarker = 0xFFFFFF;  // the picture's top left corner, white

// The test picture: a one-pixel green frame around grey, with a white block
// near the top left corner that shows which way up it printed.
COLORREF PictureColor(int x, int y) {
    if (x == 0 || y == 0 || x == kPictureWidth - 1 || y == kPictureHeight - 1)
        return kFrame;
    if (x >= 2 && x < 14 && y >= 2 && y < 10)
        return kMarker;
    return kInside;
}

CxImage TestPicture() {
    CxImage image;
    EXPECT_TRUE(image.Create(kPictureWidth, kPictureHeight, 24));
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            uint8_t* p = image.Row(y) + 3 * x;
            const COLORREF c = PictureColor(x, y);
            p[0] = platform::BlueOf(c);
            p[1] = platform::GreenOf(c);
            p[2] = platform::RedOf(c);
        }
    return image;
}

// The same picture as a JPEG file: full colour resolution, best quality.
bool WriteTestJpeg(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kPictureWidth;
    info.image_height = kPictureHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < 3; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(kPictureWidth * 3);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const COLORREF c = PictureColor(x, y);
            row[3 * x] = platform::RedOf(c);
            row[3 * x + 1] = platform::GreenOf(c);
            row[3 * x + 2] = platform::BlueOf(c);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// The same picture as a PNG: 8-bit colour, or 8-bit palette.
std::string TestPng(bool palette) {
    image_fixtures::PngSpec png;
    png.width = kPictureWidth;
    png.height = kPictureHeight;
    png.colorType = palette ? 3 : 2;
    const COLORREF colors[] = {kFrame, kInside, kMarker};
    if (palette)
        for (COLORREF c : colors)
            png.palette.push_back({platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)});
    for (int y = 0; y < kPictureHeight; ++y) {
        std::string row;
        for (int x = 0; x < kPictureWidth; ++x) {
            const COLORREF c = PictureColor(x, y);
            if (palette) {
                row += static_cast<char>(std::find(std::begin(colors), std::end(colors), c) -
                                         std::begin(colors));
            } else {
                row += static_cast<char>(platform::RedOf(c));
                row += static_cast<char>(platform::GreenOf(c));
                row += static_cast<char>(platform::BlueOf(c));
            }
        }
        png.rows.push_back(row);
    }
    return image_fixtures::Png(png);
}

// The rows of a PNG file: its IDAT chunks' data, joined.
std::string PngRows(const std::string& png) {
    std::string rows;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = (uint32_t(uint8_t(png[at])) << 24) |
                                (uint32_t(uint8_t(png[at + 1])) << 16) |
                                (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
        if (png.compare(at + 4, 4, "IDAT") == 0)
            rows += png.substr(at + 8, length);
        at += 12 + length;
    }
    return rows;
}

std::string ReadWhole(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!in)
        return bytes;
    for (int ch; (ch = std::fgetc(in)) != EOF;)
        bytes += static_cast<char>(ch);
    std::fclose(in);
    return bytes;
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

int RenderUnits(double mm) {
    return static_cast<int>(std::floor(mm / 25.4 * kRenderDpi));
}
double Millimetres(double renderUnits) {
    return renderUnits / kRenderDpi * 25.4;
}

// How much of a rendered pixel the picture covers. Beside a cover the page
// is white and the printer's frame black; the picture's edge is green, so
// green minus red is the picture's share. Across a disc label's hole the
// picture is grey, and the share is the darkening against `inside`.
using Share = double (*)(const unsigned char* rgb, double inside);
double GreenShare(const unsigned char* p, double) {
    return std::clamp((p[1] - p[0]) / 255.0, 0.0, 1.0);
}
double DarkShare(const unsigned char* p, double inside) {
    return std::clamp((255.0 - p[0]) / (255.0 - inside), 0.0, 1.0);
}

// The picture's edge between samples [from, to) of a line of pixels, where
// the picture begins (rising) or ends (falling), in render units from the
// line's start: the covered shares summed over the run of the change.
double Edge(const std::vector<const unsigned char*>& line, int from, int to, bool rising,
            Share share) {
    const int n = static_cast<int>(line.size());
    from = std::clamp(from, 0, n);
    to = std::clamp(to, from, n);
    // The first sample past the middle of the change, from the outside.
    int mid = -1;
    for (int i = rising ? from : to - 1; rising ? i < to : i >= from; i += rising ? 1 : -1)
        if (share(line[i], rising ? line[std::min(n - 1, i + 6)][0] : line[std::max(0, i - 6)][0]) >
            0.5) {
            mid = i;
            break;
        }
    if (mid < 0)
        return -1;
    const int inward = rising ? 6 : -6;
    const double inside = line[std::clamp(mid + inward, 0, n - 1)][0];
    const int a = std::max(0, mid - 4);
    const int b = std::min(n, mid + 5);
    double covered = 0;
    for (int i = a; i < b; ++i)
        covered += share(line[i], inside);
    return rising ? b - covered : a + covered;
}

std::vector<const unsigned char*> Row(const RgbPixels& p, int y) {
    std::vector<const unsigned char*> line;
    for (int x = 0; x < p.width; ++x)
        line.push_back(p.At(x, y));
    return line;
}
std::vector<const unsigned char*> Column(const RgbPixels& p, int x) {
    std::vector<const unsigned char*> line;
    for (int y = 0; y < p.height; ++y)
        line.push_back(p.At(x, y));
    return line;
}

// Exif: a photo whose EXIF orientation (6) turns it a quarter clockwise.
enum class Kind { Plain, Turned, Exif, Spine, Label };

class PlacementTest : public PrintingTest {
  protected:
    void SetUp() override {
        PrintingTest::SetUp();
        ASSERT_TRUE(UsePrivateCupsd());
        char folder[] = "/tmp/plakato-place-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        folder_ = folder;
        jpeg_ = folder_ + "/frame.jpg";
        ASSERT_TRUE(WriteTestJpeg(jpeg_));
        // The same file told to stand a quarter turn clockwise.
        std::FILE* in = std::fopen(jpeg_.c_str(), "rb");
        ASSERT_TRUE(in);
        std::string bytes;
        for (int ch; (ch = std::fgetc(in)) != EOF;)
            bytes += static_cast<char>(ch);
        std::fclose(in);
        exif_ = folder_ + "/photo.jpg";
        std::FILE* out = std::fopen(exif_.c_str(), "wb");
        ASSERT_TRUE(out);
        const std::string turned = image_fixtures::WithExifOrientation(bytes, 6);
        ASSERT_EQ(std::fwrite(turned.data(), 1, turned.size(), out), turned.size());
        ASSERT_EQ(std::fclose(out), 0);
        png_ = folder_ + "/frame.png";
        ASSERT_TRUE(WriteWhole(png_, TestPng(false)));
        palettePng_ = folder_ + "/palette.png";
        ASSERT_TRUE(WriteWhole(palettePng_, TestPng(true)));
    }
    void TearDown() override {
        unlink(jpeg_.c_str());
        unlink(exif_.c_str());
        unlink(png_.c_str());
        unlink(palettePng_.c_str());
        rmdir(folder_.c_str());
        PrintingTest::TearDown();
    }

    std::string folder_;
    std::string jpeg_;
    std::string exif_;
    std::string png_;
    std::string palettePng_;
};

// Where the cover's picture comes from: pixels made in memory, or a file
// (ChangedPng: a PNG whose file is written over after it was read).
enum class Source { Pixels, Jpeg, Png, PalettePng, ChangedPng };

struct Case {
    const char* name;
    int quality;  // 600 dpi, or 0: the printer's 1440 x 720
    Kind kind;
    Source source;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PlacementCaseTest : public PlacementTest, public testing::WithParamInterface<Case> {};

// One case a test, so that the renders run side by side.
TEST_P(PlacementCaseTest, ThePicturesEdgesLieOnTheTemplatesMillimetres) {
    {
        const Case& c = GetParam();
        SCOPED_TRACE(c.name);
        // Millimetres that fall between the dots of either resolution.
        CoverTemplate t = MakeTemplate(20.3, 30.7, 120.17, 118.63);
        if (c.kind == Kind::Spine) {
            t.SpineTransformation = 1;
            t.OriginalSpine = 14;
            t.TargetSpine = 7;
        }
        if (c.kind == Kind::Label) {
            t = MakeTemplate(25.37, 40.11, 117.0, 117.0);
            t.Label = 1;
            t.HoleSize = 41.0;
        }
        t.PrintQuality = c.quality;
        TemplateList.m_templates = {t};
        window.m_selectedTemplate = 0;
        const bool jpeg = c.source == Source::Jpeg;
        const bool png = c.source == Source::Png || c.source == Source::PalettePng;
        const std::string& pngFile = c.source == Source::PalettePng ? palettePng_ : png_;
        if (jpeg) {
            const std::string& file = c.kind == Kind::Exif ? exif_ : jpeg_;
            ASSERT_TRUE(ReadImageFile(CoverImage, platform::FromUtf8(file), 3));
        } else if (png || c.source == Source::ChangedPng) {
            ASSERT_TRUE(ReadImageFile(CoverImage, platform::FromUtf8(pngFile), 4));
        } else {
            CoverImage = TestPicture();
        }
        if (c.kind == Kind::Turned) {
            ASSERT_TRUE(TurnImage(CoverImage, 90));
        }
        // Another picture in the file now: the page must show the one read.
        const std::string other = TestPng(true);
        if (c.source == Source::ChangedPng) {
            ASSERT_TRUE(WriteWhole(pngFile, other));
        }

        const std::string queue = AddQueue("Place", "wide.ppd");
        UseQueue(queue);
        printer.OnPrint();
        const int job = LastJob(queue);
        ASSERT_GT(job, 0);
        EXPECT_EQ(FinishedJobAttributes(queue, job)["job-state"], "completed");
        const std::string pdf = OutputPath(queue);

        // The picture is stored once: a JPEG as itself, a PNG as its own
        // compressed rows, other pixels as one Flate image of them.
        std::vector<PdfImage> images = PdfImages(pdf);
        ASSERT_FALSE(images.empty());
        for (const PdfImage& image : images) {
            EXPECT_EQ(image.object, images[0].object);
            EXPECT_EQ(image.encoding, jpeg ? "jpeg" : "image");
            EXPECT_EQ(image.width, kPictureWidth);
            EXPECT_EQ(image.height, kPictureHeight);
        }
        if (png) {
            const std::string rows = PngRows(ReadWhole(pngFile));
            ASSERT_FALSE(rows.empty());
            EXPECT_NE(ReadWhole(pdf).find(rows), std::string::npos)
                << "the page does not hold the PNG's own rows";
        }
        if (c.source == Source::ChangedPng) {
            EXPECT_EQ(ReadWhole(pdf).find(PngRows(other)), std::string::npos)
                << "the page holds the new file's rows";
            ASSERT_TRUE(WriteWhole(pngFile, TestPng(false)));
        }
        if (!jpeg) {
            // The stored pixels are the picture's, every one.
            const std::string prefix = folder_ + "/stored";
            int status = -1;
            print_test::Run({"pdfimages", "-png", pdf, prefix}, &status);
            ASSERT_EQ(status, 0);
            CxImage stored;
            ASSERT_TRUE(ReadImageFile(stored, platform::FromUtf8(prefix + "-000.png"), 4));
            unlink((prefix + "-000.png").c_str());
            ASSERT_EQ(stored.Width(), kPictureWidth);
            ASSERT_EQ(stored.Height(), kPictureHeight);
            int wrong = 0;
            for (int y = 0; y < kPictureHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x) {
                    const platform::PaletteColor p = stored.ColorAt(x, y);
                    if (platform::MakeColor(p.red, p.green, p.blue) != PictureColor(x, y))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }

        const double left = t.X, top = t.Y, right = t.X + t.Width, bottom = t.Y + t.Height;
        const int margin = RenderUnits(3.0);
        if (c.kind == Kind::Label) {
            // Across and down the disc's middle: its outline and its hole.
            const double cx = (left + right) / 2, cy = (top + bottom) / 2;
            const int x0 = RenderUnits(left) - margin;
            const int y0 = RenderUnits(top) - margin;
            const int across = RenderUnits(right) + margin - x0;
            const int down = RenderUnits(bottom) + margin - y0;
            RgbPixels row = RenderPdfRgb(pdf, kRenderDpi, x0, RenderUnits(cy), across, 1);
            RgbPixels column = RenderPdfRgb(pdf, kRenderDpi, RenderUnits(cx), y0, 1, down);
            ASSERT_EQ(row.width, across);
            ASSERT_EQ(column.height, down);
            for (const auto& [line, start] :
                 {std::pair{Row(row, 0), x0}, std::pair{Column(column, 0), y0}}) {
                const int n = static_cast<int>(line.size());
                const double outerA = Edge(line, 0, n / 2, true, DarkShare);
                const double outerB = Edge(line, n / 2, n, false, DarkShare);
                const double holeA = Edge(line, n / 4, n / 2, false, DarkShare);
                const double holeB = Edge(line, n / 2, 3 * n / 4, true, DarkShare);
                EXPECT_NEAR(Millimetres(outerB - outerA), t.Width, 0.05);
                EXPECT_NEAR(Millimetres(holeB - holeA), t.HoleSize, 0.05);
                EXPECT_NEAR(Millimetres(start + outerA), start == x0 ? left : top, 0.02);
            }
            return;
        }

        // A row through the top of the picture (and its marker), a column
        // through its middle.
        const int x0 = RenderUnits(left) - margin;
        const int y0 = RenderUnits(top) - margin;
        const int across = RenderUnits(right) + margin - x0;
        const int down = RenderUnits(bottom) + margin - y0;
        const int rowY = RenderUnits(top + 0.1 * t.Height);
        RgbPixels row = RenderPdfRgb(pdf, kRenderDpi, x0, rowY, across, 1);
        RgbPixels column =
            RenderPdfRgb(pdf, kRenderDpi, RenderUnits((left + right) / 2), y0, 1, down);
        ASSERT_EQ(row.width, across);
        ASSERT_EQ(column.height, down);
        const std::vector<const unsigned char*> r = Row(row, 0);
        const std::vector<const unsigned char*> k = Column(column, 0);
        const int half = RenderUnits(20);  // the edges lie within 20 mm of the ends
        EXPECT_NEAR(Millimetres(x0 + Edge(r, 0, half, true, GreenShare)), left, 0.02);
        EXPECT_NEAR(Millimetres(x0 + Edge(r, across - half, across, false, GreenShare)), right,
                    0.02);
        EXPECT_NEAR(Millimetres(y0 + Edge(k, 0, half, true, GreenShare)), top, 0.02);
        EXPECT_NEAR(Millimetres(y0 + Edge(k, down - half, down, false, GreenShare)), bottom, 0.02);

        // The marker: near the left end of the row, or near its right end
        // after a quarter turn clockwise.
        auto white = [&](double share) {
            const unsigned char* p = r[RenderUnits(left + share * t.Width) - x0];
            return p[0] > 200 && p[1] > 200 && p[2] > 200;
        };
        const bool turned = c.kind == Kind::Turned || c.kind == Kind::Exif;
        EXPECT_EQ(white(0.12), !turned);
        EXPECT_EQ(white(0.85), turned);
    }
}

const Case kCases[] = {
    {"PlainJpeg600", 600, Kind::Plain, Source::Jpeg},
    {"PlainPixels600", 600, Kind::Plain, Source::Pixels},
    {"TurnedJpeg600", 600, Kind::Turned, Source::Jpeg},
    {"ExifTurnedJpeg600", 600, Kind::Exif, Source::Jpeg},
    {"SpineJpeg600", 600, Kind::Spine, Source::Jpeg},
    {"LabelJpeg600", 600, Kind::Label, Source::Jpeg},
    {"PlainPng600", 600, Kind::Plain, Source::Png},
    {"ChangedPng600", 600, Kind::Plain, Source::ChangedPng},
    {"TurnedPng600", 600, Kind::Turned, Source::Png},
    {"SpinePng600", 600, Kind::Spine, Source::Png},
    {"LabelPalettePng600", 600, Kind::Label, Source::PalettePng},
    {"PlainJpeg1440x720", 0, Kind::Plain, Source::Jpeg},
    {"PlainPixels1440x720", 0, Kind::Plain, Source::Pixels},
    {"TurnedJpeg1440x720", 0, Kind::Turned, Source::Jpeg},
    {"SpineJpeg1440x720", 0, Kind::Spine, Source::Jpeg},
    {"LabelJpeg1440x720", 0, Kind::Label, Source::Jpeg},
    {"PlainPng1440x720", 0, Kind::Plain, Source::Png},
    {"PlainPalettePng1440x720", 0, Kind::Plain, Source::PalettePng},
};
INSTANTIATE_TEST_SUITE_P(Printed, PlacementCaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace print_test
