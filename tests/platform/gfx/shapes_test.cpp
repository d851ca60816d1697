/*
 * Checks the context's outline and fill drawing: rectangles, ellipses and lines with the selected
 * pen and brush, plain fills and single pixels, and the state calls around them. Right and bottom
 * edges are excluded and line ends are left out. The pen and brush start as solid black and solid
 * white, and Restore brings back the origin, clip and selections that Save kept. A scaled surface
 * and failed memory contexts close the set.
 */
#include <gtest/gtest.h>

#include "canvas.h"

namespace platform {
namespace {

using namespace testing;

TEST(Shapes, RectangleOutlinesLeftToRightMinusOneAndFillsInside) {
    DeviceContext dc = WhiteCanvas(8, 8);
    dc.SelectBrush(Brush::Solid(kRed));
    // The default black pen outlines x and y 2..5, leaving out right and bottom; the red brush
    // fills only the inside, 3..4.
    dc.Rectangle(2, 2, 6, 6);
    EXPECT_EQ(RowMap(dc, 2), "..####..");
    EXPECT_EQ(RowMap(dc, 5), "..####..");
    EXPECT_EQ(RowMap(dc, 6), "........");
    EXPECT_EQ(RowMap(dc, 3), "..#..#..");
    EXPECT_EQ(RowMap(dc, 3, kRed), "...##...");
    EXPECT_EQ(ColumnMap(dc, 2), "..####..");
}

TEST(Shapes, NullBrushLeavesInsideAndNullPenShrinksFill) {
    DeviceContext dc = WhiteCanvas(8, 8);
    dc.SelectBrush(Brush::Null());
    dc.Rectangle(1, 1, 7, 7);
    EXPECT_EQ(PixelAt(dc, 3, 3), kWhite);
    EXPECT_EQ(RowMap(dc, 1), ".######.");

    DeviceContext filled = WhiteCanvas(8, 8);
    filled.SelectPen(Pen::Null());
    filled.SelectBrush(Brush::Solid(kRed));
    // Without a pen the fill covers x 2..4 and rows 2..4, one less on the right and bottom than
    // the outline's 2..5, so row 5 stays blank.
    filled.Rectangle(2, 2, 6, 6);
    EXPECT_EQ(RowMap(filled, 2, kRed), "..###...");
    EXPECT_EQ(RowMap(filled, 5, kRed), "........");
}

TEST(Shapes, EllipseIsInscribedInItsBox) {
    DeviceContext dc = WhiteCanvas(24, 16);
    dc.SelectBrush(Brush::Solid(kRed));
    // x 2..21 and y 3..12 are the outermost columns and rows the ellipse may touch.
    dc.Ellipse(2, 3, 22, 13);
    // It touches every side of the box and reaches no further.
    EXPECT_NE(RowMap(dc, 3).find('#'), std::string::npos);
    EXPECT_NE(RowMap(dc, 12).find('#'), std::string::npos);
    EXPECT_NE(ColumnMap(dc, 2).find('#'), std::string::npos);
    EXPECT_NE(ColumnMap(dc, 21).find('#'), std::string::npos);
    EXPECT_EQ(RowMap(dc, 2), std::string(24, '.'));
    EXPECT_EQ(RowMap(dc, 13), std::string(24, '.'));
    EXPECT_EQ(ColumnMap(dc, 1), std::string(16, '.'));
    EXPECT_EQ(ColumnMap(dc, 22), std::string(16, '.'));
    // Corners of the box stay outside, the centre is filled.
    EXPECT_EQ(PixelAt(dc, 2, 3), kWhite);
    EXPECT_EQ(PixelAt(dc, 21, 12), kWhite);
    EXPECT_EQ(PixelAt(dc, 12, 8), kRed);
}

TEST(Shapes, LineToLeavesOutItsEndPoint) {
    struct Case {
        Point from, to;
        int row_or_column;
        bool horizontal;
        std::string expected;
    };
    // Each line covers its start and stops one pixel short of its end, in either direction: (6,2)
    // to (1,2) fills x 6 down to 2.
    const Case cases[] = {
        {{1, 2}, {6, 2}, 2, true, ".#####.."},
        {{6, 2}, {1, 2}, 2, true, "..#####."},
        {{3, 0}, {3, 5}, 3, false, "#####..."},
        {{3, 7}, {3, 1}, 3, false, "..######"},
    };
    for (const Case& c : cases) {
        DeviceContext dc = WhiteCanvas(8, 8);
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(c.horizontal ? RowMap(dc, c.row_or_column) : ColumnMap(dc, c.row_or_column),
                  c.expected)
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

TEST(Shapes, DiagonalLineSetsOnePixelPerStep) {
    DeviceContext dc = WhiteCanvas(8, 8);
    dc.MoveTo(0, 0);
    // A 45-degree line steps once in x and in y per pixel, giving (i, i) for i 0..4; (5,5) is the
    // left-out end.
    dc.LineTo(5, 5);
    for (int i = 0; i < 8; ++i) {
        std::string expected(8, '.');
        if (i < 5) {
            expected[i] = '#';
        }
        EXPECT_EQ(RowMap(dc, i), expected) << "row " << i;
    }
}

TEST(Shapes, WidthZeroAndOneAreOnePixelAndWiderPensAreWider) {
    for (int width : {0, 1}) {
        DeviceContext dc = WhiteCanvas(8, 8);
        dc.SelectPen(Pen::Solid(kBlack, width));
        dc.MoveTo(0, 4);
        dc.LineTo(8, 4);
        EXPECT_EQ(ColumnMap(dc, 3), "....#...") << "width " << width;
    }
    DeviceContext dc = WhiteCanvas(8, 8);
    dc.SelectPen(Pen::Solid(kBlack, 3));
    dc.MoveTo(0, 4);
    dc.LineTo(8, 4);
    // Width 3 spreads one pixel on either side of row 4.
    EXPECT_EQ(ColumnMap(dc, 3), "...###..");
}

TEST(Shapes, DottedPenLeavesGaps) {
    DeviceContext dc = WhiteCanvas(24, 3);
    dc.SelectPen(Pen::Dotted(kBlack));
    dc.MoveTo(0, 1);
    dc.LineTo(24, 1);
    // The dotted pen repeats 3 pixels on, 3 off along the line.
    EXPECT_EQ(RowMap(dc, 1), "###...###...###...###...");

    DeviceContext guide = WhiteCanvas(24, 24);
    guide.SelectPen(Pen::Dotted(kBlack));
    guide.SelectBrush(Brush::Null());
    guide.Rectangle(0, 0, 24, 24);
    const std::string top = RowMap(guide, 0);
    EXPECT_NE(top.find('#'), std::string::npos);
    EXPECT_NE(top.find('.'), std::string::npos);
}

TEST(Shapes, NullPenDrawsNoLineButMoves) {
    DeviceContext dc = WhiteCanvas(8, 8);
    dc.SelectPen(Pen::Null());
    dc.MoveTo(0, 1);
    // The null pen draws nothing but still moves the current position to (8,1), where the next
    // line starts.
    dc.LineTo(8, 1);
    EXPECT_EQ(RowMap(dc, 1), "........");
    dc.SelectPen(Pen::Solid(kBlack));
    dc.LineTo(8, 5);
    EXPECT_EQ(ColumnMap(dc, 7), "........");  // x 8 lies outside the canvas
    dc.MoveTo(7, 1);
    // Rows 1..4; the end at row 5 is left out.
    dc.LineTo(7, 5);
    EXPECT_EQ(ColumnMap(dc, 7), ".####...");
}

TEST(Shapes, FillRectSetPixelAndEmptyRectangles) {
    DeviceContext dc = WhiteCanvas(8, 4);
    dc.FillSolidRect({1, 1, 4, 3}, kGreen);
    dc.FillRect({5, 0, 5, 4}, Brush::Solid(kRed));  // empty: nothing
    // A null brush paints nothing on columns 6..7, so only the set pixel there turns red.
    dc.FillRect({6, 0, 8, 4}, Brush::Null());
    dc.SetPixel(7, 3, kRed);
    EXPECT_EQ(RowMap(dc, 1, kGreen), ".###....");
    EXPECT_EQ(RowMap(dc, 3, kGreen), "........");
    EXPECT_EQ(RowMap(dc, 0, kRed), "........");
    EXPECT_EQ(RowMap(dc, 3, kRed), ".......#");
}

TEST(Shapes, ClippingOriginAndRestore) {
    DeviceContext dc = WhiteCanvas(10, 4);
    dc.Save();
    dc.OffsetOrigin(2, 0);
    dc.IntersectClipRect({0, 0, 4, 4});
    dc.SelectPen(Pen::Solid(kRed));
    // After the origin moves by 2, the logical clip 0..4 lands on device columns 2..5, and the
    // fill from -2 to 8 is cut to those.
    dc.FillSolidRect({-2, 1, 8, 2}, kGreen);
    EXPECT_EQ(RowMap(dc, 1, kGreen), "..####....");
    dc.Restore();
    EXPECT_EQ(dc.pen(), Pen::Solid(kBlack));
    // With the clip and origin restored away, the fill reaches all ten columns.
    dc.FillSolidRect({0, 3, 10, 4}, kGreen);
    EXPECT_EQ(RowMap(dc, 3, kGreen), "##########");
    dc.Restore();  // nothing saved any more: no effect
    EXPECT_TRUE(dc.ok());
}

TEST(Shapes, SelectionsReturnWhatWasSelected) {
    DeviceContext dc = WhiteCanvas(2, 2);
    // Each selection returns the previous value; the first ones returned are a fresh context's
    // defaults.
    const Pen old_pen = dc.SelectPen(Pen::Dotted(kRed));
    EXPECT_EQ(old_pen, Pen::Solid(kBlack));
    EXPECT_EQ(dc.SelectPen(old_pen), Pen::Dotted(kRed));
    const Brush old_brush = dc.SelectBrush(Brush::Null());
    EXPECT_EQ(old_brush, Brush::Solid(kWhite));
    EXPECT_EQ(dc.SetTextColor(kRed), kBlack);
    EXPECT_EQ(dc.SetBkMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(dc.SetStretchMode(StretchMode::Halftone), StretchMode::Nearest);
    const Font f = Font::FromPointSize(120, L"Segoe UI");
    const Font old_font = dc.SelectFont(f);
    EXPECT_EQ(old_font, Font());
    EXPECT_EQ(dc.font(), f);
}

TEST(Shapes, ScaledPageKeepsThinPensOnePixelWide) {
    // A page in device units twice as fine as the output, as in a preview.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    // A scale of 0.5 makes the 10 x 10 surface 20 x 20 device units; the outline at device 4..15
    // lands on output pixels 2..7 and stays one output pixel thick.
    DeviceContext dc(surface, 0.5);
    cairo_surface_destroy(surface);
    dc.FillSolidRect({0, 0, 20, 20}, kWhite);
    dc.SelectBrush(Brush::Null());
    dc.Rectangle(4, 4, 16, 16);
    EXPECT_EQ(RowMap(dc, 2), "..######..");
    EXPECT_EQ(RowMap(dc, 3), "..#....#..");
    // BitmapSize reports the surface's pixels, not device units.
    EXPECT_EQ(dc.BitmapSize(), (Size{10, 10}));
}

TEST(Shapes, ImpossibleMemorySizeGivesAContextThatDrawsNothing) {
    // Zero, negative and oversized dimensions each give a context that reports not ok, takes
    // drawing calls without effect and offers no bitmap.
    for (Size s : {Size{0, 5}, Size{5, -1}, Size{40000, 40000}}) {
        DeviceContext dc = DeviceContext::CreateMemory(s.width, s.height);
        EXPECT_FALSE(dc.ok());
        dc.Rectangle(0, 0, 4, 4);
        dc.LineTo(3, 3);
        EXPECT_FALSE(dc.Bitmap().has_value());
    }
}

}  // namespace
}  // namespace platform
