/*
 * Tests the CxImage operations: emptiness and ClearImage, CutRowBand, TurnImage, and ScaleImage in
 * nearest mode (last argument 1) and smooth mode (0). It also tests copying, and that ScaleRowBand
 * gives the same result as a cut followed by a nearest scale. Two helpers build pictures whose
 * pixels encode their own coordinates, so a moved or sampled pixel shows where it came from.
 * Numbered is 24-bit colour; Indexed is 4-bit palette with index 5 transparent. Expected values
 * are computed from those formulas.
 */
#include <gtest/gtest.h>

#include "decode_helpers.h"

using namespace image_fixtures;

namespace {

// A 24-bit picture whose pixel (x, y) has red x, green y and blue 7.
CxImage Numbered(int width, int height) {
    CxImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.Row(y) + 3 * x;
            // Stored bytes run blue, green, red. So p[2] = x is the red that ColorAt reports, p[1]
            // = y is green, and blue is a constant 7.
            p[0] = 7, p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x);
        }
    }
    return image;
}

// A 4-bit picture whose pixel (x, y) has index (x + 3y) % 16.
CxImage Indexed(int width, int height) {
    CxImage image;
    EXPECT_TRUE(image.Create(width, height, 4));
    for (int i = 0; i < 16; ++i) {
        // Each palette entry is derived from its index. The smooth-scale test reads green 2 back
        // from entry 1.
        image.Palette()[i] = platform::PaletteColor{uint8_t(i), uint8_t(i * 2), uint8_t(i * 3)};
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For example, pixel (3, 1) gets index 6. A 4-bit picture holds 0 to 15, hence the %
            // 16.
            image.SetIndex(x, y, (x + 3 * y) % 16);
        }
    }
    // Index 5 is the transparent colour. Later tests check that cutting and nearest scaling keep
    // it.
    image.SetTransparentIndex(5);
    return image;
}

}  // namespace

TEST(ImageOperations, EmptyPictureAndClear) {
    CxImage image;
    EXPECT_FALSE(ImageHasPixels(image));
    EXPECT_EQ(ImagePixelWidth(image), 0);
    EXPECT_EQ(ImageBitDepth(image), 0);
    // An empty picture can be neither scaled nor turned; both calls report failure.
    EXPECT_FALSE(ScaleImage(image, 3, 3, 0));
    EXPECT_FALSE(TurnImage(image, 90.0));
    image = Numbered(3, 2);
    EXPECT_TRUE(ImageHasPixels(image));
    ClearImage(image);
    EXPECT_FALSE(ImageHasPixels(image));
    EXPECT_EQ(ImagePixelHeight(image), 0);
}

TEST(ImageOperations, CutRowBandTakesFullWidthRows) {
    const CxImage image = Numbered(5, 6);
    CxImage band;
    // The arguments are left, top, right, bottom. Rows 1 to 3 give 3 rows, and band row 0 is
    // source row 1, so pixel (4, 0) has red 4 and green 1.
    ASSERT_TRUE(CutRowBand(image, 2, 1, 3, 4, band));  // left and right do not narrow it
    EXPECT_EQ(ImagePixelWidth(band), 5);
    EXPECT_EQ(ImagePixelHeight(band), 3);
    EXPECT_EQ(band.ColorAt(4, 0).red, 4);
    EXPECT_EQ(band.ColorAt(4, 0).green, 1);
    EXPECT_EQ(band.ColorAt(0, 2).green, 3);

    // A bottom of 99 is clipped to the height of 6, leaving rows 4 and 5.
    ASSERT_TRUE(CutRowBand(image, 0, 4, 5, 99, band));  // clipped at the bottom
    EXPECT_EQ(ImagePixelHeight(band), 2);
    // A top equal to the bottom is an empty band. It is refused and the output is left without
    // pixels.
    EXPECT_FALSE(CutRowBand(image, 0, 3, 5, 3, band));
    EXPECT_FALSE(ImageHasPixels(band));

    const CxImage indexed = Indexed(5, 4);
    ASSERT_TRUE(CutRowBand(indexed, 0, 2, 5, 4, band));
    EXPECT_EQ(ImageBitDepth(band), 4);
    EXPECT_EQ(band.TransparentIndex(), 5);
    // Band row 1 is source row 3, so pixel (3, 1) holds index (3 + 9) % 16 = 12.
    EXPECT_EQ(band.IndexAt(3, 1), (3 + 3 * 3) % 16);
}

TEST(ImageOperations, TurnImageIsAQuarterClockwise) {
    for (CxImage image : {Numbered(5, 3), Indexed(5, 3)}) {
        const CxImage before = image;
        image.CreateAlpha();
        // Alpha 9 marks the bottom-left pixel of the 5 x 3 picture so the test can follow it
        // through the turn.
        image.AlphaRow(2)[0] = 9;  // bottom-left
        ASSERT_TRUE(TurnImage(image, 90.0));
        ASSERT_EQ(ImagePixelWidth(image), 3);
        ASSERT_EQ(ImagePixelHeight(image), 5);
        EXPECT_EQ(ImageBitDepth(image), before.Depth());
        // The bottom-left pixel becomes the top-left one, the top-left the
        // top-right; the rows themselves stay as they were.
        EXPECT_EQ(image.Width(), 5);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 3; ++x) {
                // The shown pixel (x, y) comes from the stored pixel (y, 2 - x). For example, the
                // shown (0, 0) is the stored (0, 2), the old bottom-left.
                const auto want = before.ColorAt(y, 2 - x);
                const auto got = image.ShownColorAt(x, y);
                EXPECT_TRUE(want.red == got.red && want.green == got.green && want.blue == got.blue)
                    << x << "," << y;
            }
        }
        // What the kit makes of it is upright.
        CxImage band;
        // Both the cut band and the scaled band come out as plain 3 x 5 pictures, so ordinary
        // ColorAt already sees them turned.
        ASSERT_TRUE(CutRowBand(image, 0, 0, 3, 5, band));
        CxImage scaled;
        ASSERT_TRUE(ScaleRowBand(image, 0, 5, 3, 5, scaled));
        for (const CxImage* made : {&band, &scaled}) {
            ASSERT_EQ(made->Width(), 3);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 3; ++x) {
                    const auto want = before.ColorAt(y, 2 - x);
                    const auto got = made->ColorAt(x, y);
                    EXPECT_TRUE(want.red == got.red && want.green == got.green &&
                                want.blue == got.blue)
                        << x << "," << y;
                }
            // The alpha marker travels with its pixel to the top-left corner.
            EXPECT_EQ(made->AlphaRow(0)[0], 9);
        }

        CxImage full = before;
        // A full turn succeeds and keeps the width of 5. A 45-degree turn is refused and leaves
        // the picture unchanged.
        ASSERT_TRUE(TurnImage(full, 360.0));
        EXPECT_EQ(ImagePixelWidth(full), 5);
        EXPECT_FALSE(TurnImage(full, 45.0));
        EXPECT_EQ(ImagePixelWidth(full), 5);
    }
}

TEST(ImageOperations, ScaleNearestKeepsDepthAndPicksCentres) {
    CxImage image = Indexed(4, 2);
    // Nearest mode takes the source pixel under each target centre. For 4 to 2 columns the centres
    // map to 0.5 * 2 = 1 and 1.5 * 2 = 3. For 2 to 4 rows, target row 3 maps to 3.5 / 2 = 1.75,
    // which is row 1.
    ASSERT_TRUE(ScaleImage(image, 2, 4, 1));
    EXPECT_EQ(ImageBitDepth(image), 4);
    EXPECT_EQ(image.TransparentIndex(), 5);
    // Target column 0 samples source column 1, column 1 samples column 3.
    EXPECT_EQ(image.IndexAt(0, 0), 1);
    EXPECT_EQ(image.IndexAt(1, 0), 3);
    EXPECT_EQ(image.IndexAt(1, 3), (3 + 3) % 16);

    CxImage color = Numbered(6, 6);
    ASSERT_TRUE(ScaleImage(color, 3, 2, 1));
    // Target column 2 maps to 2.5 * 2 = 5, so red is 5. Target row 1 maps to 1.5 * 3 = 4.5, so
    // green is 4.
    EXPECT_EQ(color.ColorAt(2, 1).red, 5);
    EXPECT_EQ(color.ColorAt(2, 1).green, 4);
}

TEST(ImageOperations, ScaleSmoothAveragesWhenShrinking) {
    // Each 2 x 2 block of the 4 x 2 picture averages to its mean.
    CxImage image = Numbered(4, 2);
    ASSERT_TRUE(ScaleImage(image, 2, 1, 0));
    EXPECT_EQ(ImageBitDepth(image), 24);
    EXPECT_EQ(image.ColorAt(0, 0).red, 1);  // (0 + 1) / 2 rounds up
    EXPECT_EQ(image.ColorAt(1, 0).red, 3);  // (2 + 3) / 2
    EXPECT_EQ(image.ColorAt(1, 0).blue, 7);

    // Three to two: the middle source pixel is shared half and half.
    CxImage three;
    ASSERT_TRUE(three.Create(3, 1, 24));
    const uint8_t values[3] = {0, 90, 180};
    for (int x = 0; x < 3; ++x) {
        std::memset(three.Row(0) + 3 * x, values[x], 3);
    }
    ASSERT_TRUE(ScaleImage(three, 2, 1, 0));
    // Each target pixel covers 1.5 source pixels, so the middle pixel's weight of 0.5 goes to both
    // sides.
    EXPECT_EQ(three.ColorAt(0, 0).red, 30);   // (0 * 1 + 90 * 0.5) / 1.5
    EXPECT_EQ(three.ColorAt(1, 0).red, 150);  // (90 * 0.5 + 180) / 1.5

    // Transparent pixels lend no colour to their neighbours.
    CxImage alpha;
    ASSERT_TRUE(alpha.Create(2, 1, 24));
    std::memset(alpha.Row(0), 0, 3);
    std::memset(alpha.Row(0) + 3, 200, 3);
    alpha.CreateAlpha();
    // CreateAlpha starts every pixel at 255, as the copy test shows. Only pixel 0 is made fully
    // clear.
    alpha.AlphaRow(0)[0] = 0;
    ASSERT_TRUE(ScaleImage(alpha, 1, 1, 0));
    // The colour comes only from the opaque pixel, giving 200. Alpha still averages: (0 + 255) / 2
    // = 127.5 becomes 128.
    EXPECT_EQ(alpha.ColorAt(0, 0).red, 200);
    EXPECT_EQ(alpha.AlphaRow(0)[0], 128);
}

TEST(ImageOperations, ScaleSmoothEnlargesBilinearly) {
    CxImage image;
    ASSERT_TRUE(image.Create(2, 1, 24));
    std::memset(image.Row(0), 0, 3);
    std::memset(image.Row(0) + 3, 200, 3);
    ASSERT_TRUE(ScaleImage(image, 4, 2, 0));
    // Centres at -0.25, 0.25, 0.75, 1.25 of the source: clamped, 1/4, 3/4, clamped.
    EXPECT_EQ(image.ColorAt(0, 0).red, 0);
    // Target 1 sits a quarter of the way from 0 to 200, giving 50; target 2 sits three quarters of
    // the way, giving 150.
    EXPECT_EQ(image.ColorAt(1, 0).red, 50);
    EXPECT_EQ(image.ColorAt(2, 1).red, 150);
    EXPECT_EQ(image.ColorAt(3, 1).red, 200);

    // A palette picture becomes 24-bit; its transparent colour becomes alpha.
    CxImage indexed = Indexed(2, 2);
    ASSERT_TRUE(ScaleImage(indexed, 4, 4, 0));
    EXPECT_EQ(ImageBitDepth(indexed), 24);
    EXPECT_TRUE(indexed.HasAlpha());
    // Target column 0 clamps to source pixel 0, which has index 0. Column 3 clamps to source pixel
    // 1, which has index 1 and palette green 2.
    EXPECT_EQ(indexed.ColorAt(0, 0).green, 0);
    EXPECT_EQ(indexed.ColorAt(3, 0).green, 2);
}

TEST(ImageOperations, ScaleRefusesBadSizes) {
    CxImage image = Numbered(3, 3);
    EXPECT_FALSE(ScaleImage(image, 0, 3, 0));
    EXPECT_FALSE(ScaleImage(image, 3, -1, 1));
    // Zero, negative and 40000 x 40000 targets are each refused, and the picture keeps its size.
    EXPECT_FALSE(ScaleImage(image, 40000, 40000, 1));
    EXPECT_EQ(ImagePixelWidth(image), 3);
}

TEST(ImageOperations, CopiesAreIndependent) {
    CxImage a = Numbered(2, 2);
    a.CreateAlpha();
    // The copy owns its own pixels and alpha. Writing to b leaves a's first byte at 7 and its
    // alpha at 255.
    CxImage b = a;
    b.Row(0)[0] = 99;
    b.AlphaRow(0)[0] = 1;
    EXPECT_EQ(a.Row(0)[0], 7);
    EXPECT_EQ(a.AlphaRow(0)[0], 255);
}

TEST(ImageOperations, ScaleRowBandIsCutThenNearest) {
    CxImage withAlpha = Numbered(37, 29);
    ASSERT_TRUE(withAlpha.CreateAlpha());
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Alpha x * 5 + y differs from pixel to pixel, so taking the wrong source pixel shows
            // up in alpha too.
            withAlpha.AlphaRow(y)[x] = static_cast<uint8_t>(x * 5 + y);
        }
    }
    CxImage grey;
    ASSERT_TRUE(grey.Create(37, 29, 8));
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 37; ++x) {
            grey.Row(y)[x] = static_cast<uint8_t>(x + 7 * y);
        }
    }
    struct Case {
        int top, bottom, width, height;
    } const cases[] = {
        {0, 29, 11, 7}, {3, 20, 5, 40}, {-4, 8, 13, 3}, {25, 90, 60, 2}, {0, 29, 37, 29},
    };
    for (const CxImage* picture : {&withAlpha, &grey}) {
        const CxImage indexed = Indexed(37, 29);
        for (const CxImage* source : {picture, &indexed}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "depth " << source->Depth() << ", rows " << c.top
                                                << "-" << c.bottom);
                CxImage expected;
                // The reference is a full-width cut followed by a nearest scale. ScaleRowBand must
                // match it in size, depth, transparent index, alpha and every pixel.
                ASSERT_TRUE(CutRowBand(*source, 0, c.top, source->Width(), c.bottom, expected));
                ASSERT_TRUE(ScaleImage(expected, c.width, c.height, 1));
                CxImage scaled;
                ASSERT_TRUE(ScaleRowBand(*source, c.top, c.bottom, c.width, c.height, scaled));
                ASSERT_EQ(scaled.Width(), c.width);
                ASSERT_EQ(scaled.Height(), c.height);
                EXPECT_EQ(scaled.Depth(), expected.Depth());
                EXPECT_EQ(scaled.TransparentIndex(), expected.TransparentIndex());
                ASSERT_EQ(scaled.HasAlpha(), expected.HasAlpha());
                for (int y = 0; y < c.height; ++y) {
                    for (int x = 0; x < c.width; ++x) {
                        const bool same =
                            scaled.Depth() == 24
                                ? SameColor(scaled.ColorAt(x, y), Rgb{expected.ColorAt(x, y).red,
                                                                      expected.ColorAt(x, y).green,
                                                                      expected.ColorAt(x, y).blue})
                                : scaled.IndexAt(x, y) == expected.IndexAt(x, y);
                        EXPECT_TRUE(same) << "pixel " << x << "," << y;
                        if (scaled.HasAlpha()) {
                            EXPECT_EQ(scaled.AlphaRow(y)[x], expected.AlphaRow(y)[x]);
                        }
                    }
                }
            }
        }
    }
    CxImage untouched = Numbered(2, 2);
    // Rows 40 to 50 lie below the 29-row picture, and a width of 0 is refused. After either
    // failure the output keeps its old 2 x 2 picture.
    EXPECT_FALSE(ScaleRowBand(withAlpha, 40, 50, 3, 3, untouched));
    EXPECT_FALSE(ScaleRowBand(withAlpha, 0, 5, 0, 3, untouched));
    EXPECT_EQ(untouched.Width(), 2);
}
