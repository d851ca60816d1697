/*
 * Checks how CoverSize and ComputeCoverGeometry turn a template into device units. Each test
 * builds a template at the origin with MakeTemplate, sets its spine, label or guide fields, and
 * sizes the cover at a CoverScale. It then passes the cover rectangle, a sheet size, the picture's
 * row count and, where needed, the printer's hole width and an exact place to
 * ComputeCoverGeometry. The result's cover, spine bands, hole, guide lines and rectangles are
 * compared with hand-traced values. Table-driven cases attach their description to every failed
 * expectation.
 */
#include "printing/cover_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "print_fixture.h"

namespace {

using platform::Rect;

// Fed in as template lengths to show that a length which is not a number, or an infinite one,
// gives a size of zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A spine band reduced to its source rows and integer target, so a whole band list can be compared
// with one EXPECT_EQ.
struct Band {
    int top, bottom;
    Rect target;
    friend bool operator==(const Band&, const Band&) = default;
};

// Copies the bands in the geometry's order, so an expected list must give them top to bottom.
std::vector<Band> Bands(const CoverGeometry& g) {
    std::vector<Band> out;
    for (const SpineBand& b : g.spineBands) {
        out.push_back({b.sourceTop, b.sourceBottom, b.target});
    }
    return out;
}

// Lets gtest print a Band on failure as "top..bottom -> left,top widthxheight" instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Band& b) {
    return out << b.top << ".." << b.bottom << " -> " << b.target.left << "," << b.target.top << " "
               << b.target.width() << "x" << b.target.height();
}

TEST(CoverGeometry, SizesAndSpineBandsFromTheTemplate) {
    struct Case {
        const char* what;
        double width, height;
        int spine;  // spine transformation on
        // With the transformation off these two are ignored, and the expected band list is empty.
        double originalSpine, targetSpine;
        double scale;
        int imageRows;
        platform::Size size;
        std::vector<Band> bands;
    };
    // 128 mm with spines of 64 and 32 gives shares of a quarter and three
    // eighths: exact in binary, so the bands are exact too.
    const Case cases[] = {
        {"plain cover", 120, 120, 0, 0, 0, 10, 100, {1200, 1200}, {}},
        {"spine 64 into 32",
         128,
         128,
         1,
         64,
         32,
         1,
         128,
         {128, 128},
         {{0, 32, Rect::from_size(10, 20, 128, 48)},
          {32, 96, Rect::from_size(10, 20 + 46, 128, 36)},
          {96, 128, Rect::from_size(10, 20 + 80, 128, 48)}}},
        {"no height with the spine transformation", 120, 0, 1, 20, 10, 10, 100, {1200, 0}, {}},
        {"a height that is not a number", 120, kNaN, 1, 20, 10, 10, 100, {1200, 0}, {}},
        {"an infinite width", kInf, 120, 0, 0, 0, 10, 100, {0, 1200}, {}},
        {"a negative size", -120, -5, 1, 20, 10, 10, 100, {0, 0}, {}},
        {"spines wider than the cover: one band of all rows",
         128,
         128,
         1,
         500,
         500,
         1,
         128,
         {128, 128},
         {{0, 128, Rect::from_size(10, 20 - 2, 128, 132)}}},
        {"negative spines count as none",
         128,
         128,
         1,
         -64,
         -32,
         1,
         128,
         {128, 128},
         {{0, 64, Rect::from_size(10, 20, 128, 64)}, {64, 128, Rect::from_size(10, 84, 128, 64)}}},
        {"a picture without rows has no bands", 128, 128, 1, 64, 32, 1, 0, {128, 128}, {}},
        {"lengths beyond the file's limit stop at it",
         1e300,
         1e7,
         0,
         0,
         0,
         56.7,
         0,
         {56700000, 56700000},
         {}},
    };
    // Every template sits at (0, 0); the cover's place comes only from the rectangle passed at
    // (10, 20).
    for (const Case& c : cases) {
        CoverTemplate t = print_test::MakeTemplate(0, 0, c.width, c.height);
        t.SpineTransformation = c.spine;
        t.OriginalSpine = c.originalSpine;
        t.TargetSpine = c.targetSpine;
        // One scale on both axes: with scale 10, a 120 mm side gives 1200 units, and with scale 1,
        // 128 mm gives 128.
        const CoverScale scale{c.scale, c.scale};
        const platform::Size size = CoverSize(t, scale);
        EXPECT_EQ(size, c.size) << c.what;
        // In "spine 64 into 32", the outer share of the 128 source rows is (128 - 64) / 128 / 2 =
        // 0.25, so 32 rows. The outer share of the 128-unit target is (128 - 32) / 128 / 2 =
        // 0.375, so 48 units. The middle band starts at 20 + 48 - 2 = 66 and is 32 + 4 = 36 high,
        // overlapping each neighbour by 2. Spines wider than the cover give a single band grown by
        // 2 at each end (18, 132 high). Negative spines split the cover into two equal halves with
        // no overlap.
        const CoverGeometry g = ComputeCoverGeometry(t, scale, Rect::from_size({10, 20}, size),
                                                     {2100, 2970}, c.imageRows);
        // The geometry keeps the cover rectangle it was given, even when the size has collapsed to
        // zero.
        EXPECT_EQ(g.cover, Rect::from_size({10, 20}, size)) << c.what;
        EXPECT_EQ(Bands(g), c.bands) << c.what;
    }
}

TEST(CoverGeometry, DiscHoleInsideTheLabel) {
    struct Case {
        const char* what;
        double label, hole;
        // With -1 the hole comes from HoleSize at the scale. Otherwise it is the printer's width
        // in units, and HoleSize is 0 in those cases.
        int holeUnits;  // the printer's measure; -1 the template's at the scale
        Rect expected;
        int across;
    };
    // A 100-unit label at (10, 20), one unit per millimetre.
    const Case cases[] = {
        {"canvas: 40 across", 100, 40, -1, {40, 50, 80, 90}, 40},
        {"printer: 41 units centred", 100, 0, 41, {40, 50, 80, 90}, 41},
        {"canvas: a hole larger than the label fills it", 100, 150, -1, {10, 20, 110, 120}, 100},
        {"printer: a hole larger than the label fills it", 100, 0, 150, {10, 20, 110, 120}, 100},
        {"a negative hole is none", 100, -40, -1, {60, 70, 60, 70}, 0},
        {"a hole that is not a number is none", 100, kNaN, -1, {60, 70, 60, 70}, 0},
        {"no label: no room for a hole", 0, 40, -1, {10, 20, 10, 20}, 0},
    };
    // The label is 100 x 100 at (10, 20), so its centre is (60, 70): a 40-unit hole spans 40..80
    // by 50..90. A hole larger than the label is clipped to the label's own rectangle, and no hole
    // collapses to the centre point. With 41 printer units the rectangle stays that of the 40-unit
    // hole, while holeAcross keeps 41.
    for (const Case& c : cases) {
        CoverTemplate t = print_test::MakeTemplate(0, 0, c.label, c.label);
        t.Label = 1;
        t.HoleSize = c.hole;
        const CoverScale scale{1, 1};
        const CoverGeometry g = ComputeCoverGeometry(
            t, scale, Rect::from_size({10, 20}, CoverSize(t, scale)), {210, 297}, 0, c.holeUnits);
        EXPECT_EQ(g.hole, c.expected) << c.what;
        EXPECT_EQ(g.holeAcross, c.across) << c.what;
    }
}

TEST(CoverGeometry, GuidesAcrossTheSheetAndInsideTheCover) {
    // Guides are placed against a 20 x 30 mm cover drawn at (100, 50), 200 x 600 units.
    CoverTemplate t = print_test::MakeTemplate(0, 0, 20, 30);
    // The four edge guides only name a side; their other numbers are zeros. The last field picks a
    // solid (1) or dotted (0) pen.
    t.Lines = {{COORD_TOP, 0, 0, 0, 1},
               {COORD_BOTTOM, 0, 0, 0, 0},
               {COORD_LEFT, 0, 0, 0, 1},
               {COORD_RIGHT, 0, 0, 0, 0},
               {2, 15, 8, 15.05, 1}};
    t.Rects = {{5, 5, 5, 2.5, 0}};
    // Different x and y scales show that x lengths use 10 and y lengths use 20.
    const CoverScale scale{10, 20};  // not square
    const CoverGeometry g =
        ComputeCoverGeometry(t, scale, Rect::from_size(100, 50, 200, 600), {2000, 3000}, 0);
    struct Line {
        platform::Point from, to;
        bool solid;
    };
    // Edge guides run across the whole 2000 x 3000 sheet: top at y 50, bottom at 50 + 600, left at
    // x 100, right at 100 + 200. The free line maps (2, 15) to (2*10 + 100, 15*20 + 50) = (120,
    // 350), and its end y of 15.05 to 351.
    const Line lines[] = {
        {{0, 50}, {2000, 50}, true},    {{0, 650}, {2000, 650}, false},
        {{100, 0}, {100, 3000}, true},  {{300, 0}, {300, 3000}, false},
        {{120, 350}, {180, 351}, true},
    };
    ASSERT_EQ(g.lines.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        EXPECT_EQ(g.lines[i].from, lines[i].from) << i;
        EXPECT_EQ(g.lines[i].to, lines[i].to) << i;
        EXPECT_EQ(g.lines[i].solid, lines[i].solid) << i;
    }
    ASSERT_EQ(g.rects.size(), 1u);
    // Right and bottom one past the outline, as Rectangle takes them.
    EXPECT_EQ(g.rects[0].rect, (Rect{150, 150, 201, 201}));
    EXPECT_FALSE(g.rects[0].solid);
}

// On a printed page the spine's bands share the cover's exact height as
// the shares say, meeting edge to edge; the hole is centred in the exact place.
TEST(CoverGeometry, ExactPlaceForAPrintedPage) {
    CoverTemplate t = print_test::MakeTemplate(0, 0, 120, 120);
    t.SpineTransformation = 1;
    t.OriginalSpine = 14;
    t.TargetSpine = 7;
    // HoleSize is set without Label, yet the exact hole is still checked below.
    t.HoleSize = 41;
    const CoverScale scale{10, 10};
    // Fractional edges that the integer cover rectangle cannot hold; the second value is the
    // hole's exact width.
    const ExactPlace exact{platform::RectF{10.25, 20.5, 1210.25, 1220.5}, 410.4};
    const CoverGeometry g = ComputeCoverGeometry(t, scale, Rect::from_size(10, 20, 1200, 1200),
                                                 {2100, 2970}, 1200, -1, &exact);
    EXPECT_EQ(g.place, exact.cover);
    ASSERT_EQ(g.spineBands.size(), 3u);
    // The share of the cover above the spine: (120 - 7) / 120 / 2 of the exact 1200-unit height,
    // about 565 units.
    const double b = (120.0 - 7) / 120 * 0.5;
    EXPECT_DOUBLE_EQ(g.spineBands[0].exactTarget.top, 20.5);
    EXPECT_DOUBLE_EQ(g.spineBands[0].exactTarget.bottom, 20.5 + 1200 * b);
    EXPECT_DOUBLE_EQ(g.spineBands[1].exactTarget.top, g.spineBands[0].exactTarget.bottom);
    EXPECT_DOUBLE_EQ(g.spineBands[1].exactTarget.bottom, g.spineBands[2].exactTarget.top);
    // The middle band is exactly the 7 mm target spine at 10 units per millimetre, with no 2-unit
    // overlaps in exact units.
    EXPECT_NEAR(g.spineBands[1].exactTarget.height(), 70, 1e-9);
    EXPECT_DOUBLE_EQ(g.spineBands[2].exactTarget.bottom, 1220.5);
    for (const SpineBand& band : g.spineBands) {
        EXPECT_DOUBLE_EQ(band.exactTarget.left, 10.25);
        EXPECT_DOUBLE_EQ(band.exactTarget.right, 1210.25);
    }
    EXPECT_NEAR(g.exactHole.width(), 410.4, 1e-9);
    // The hole is centred on the exact cover: (10.25 + 1210.25) / 2 = 610.25 across and (20.5 +
    // 1220.5) / 2 = 620.5 down.
    EXPECT_NEAR((g.exactHole.left + g.exactHole.right) / 2, 610.25, 1e-9);
    EXPECT_NEAR((g.exactHole.top + g.exactHole.bottom) / 2, 620.5, 1e-9);

    // Without an exact place (the canvas) it is the cover itself.
    const CoverGeometry canvas =
        ComputeCoverGeometry(t, scale, Rect::from_size(10, 20, 1200, 1200), {2100, 2970}, 1200);
    EXPECT_EQ(canvas.place, platform::RectF::from(canvas.cover));
}

}  // namespace
