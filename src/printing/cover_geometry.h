// Where the parts of one cover lie in device units: the cover rectangle, the
// cut and fold guides, the three bands of the spine transformation and a
// disc label's outline and hole. The canvas and the printer both draw from
// it, each with its own pens and scale, so the guards against sizes a
// template file may hold (zero, negative, not a number, a spine wider than
// the cover, a hole wider than the label) live here once.
#pragma once

#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "templates/cover_template.h"

// Device units per millimetre, across and down.
struct CoverScale {
    double x = 0;
    double y = 0;
};

// `mm` in device units, truncated toward zero as the drawing always has
// been; not a number gives 0 and lengths beyond the int range stop at it.
int DeviceUnits(double mm, double unitsPerMm);

// A guide from `from` to `to` (LineTo leaves out the end point).
struct GuideLine {
    platform::Point from;
    platform::Point to;
    bool solid = true;
};

// A guide rectangle as Rectangle takes it: right and bottom exclusive.
struct GuideRect {
    platform::Rect rect;
    bool solid = true;
};

// Rows [sourceTop, sourceBottom) of the picture go into `target`; on a
// printed page into `exactTarget`, where the bands meet without overlap.
struct SpineBand {
    int sourceTop = 0;
    int sourceBottom = 0;
    platform::Rect target;
    platform::RectF exactTarget;
};

struct CoverGeometry {
    platform::Rect cover;  // the picture's place; a disc label's outline
    // The same to a fraction of a unit, where a printed page puts the
    // picture; `cover` itself where no exact place was given.
    platform::RectF place;
    std::vector<GuideLine> lines;
    std::vector<GuideRect> rects;
    // Above, into and below the target spine, each only where it has rows;
    // empty when the cover is drawn whole.
    std::vector<SpineBand> spineBands;
    // A placeholder's marks: the target spine filled, and the lines just
    // outside the original spine.
    platform::Rect targetSpine;
    int originalSpineAbove = 0;
    int originalSpineBelow = 0;
    // A disc's centre hole, inside the outline, and its measure across
    // (which an odd measure centred in whole units cannot show exactly).
    platform::Rect hole;
    int holeAcross = 0;
    // The hole to a fraction of a unit, centred in `place`.
    platform::RectF exactHole;
};

// The cover's size and a disc's hole at `scale` without truncation, with
// the same guards as CoverSize and HoleDiameter.
struct CoverSizeF {
    double width = 0;
    double height = 0;
};
CoverSizeF ExactCoverSize(const CoverTemplate& t, CoverScale scale);
double ExactHoleDiameter(const CoverTemplate& t, CoverScale scale);

// Where a printed page puts a cover, in fractions of a unit (CoverLayout's
// exact place, moved as `cover` is).
struct ExactPlace {
    platform::RectF cover;
    double holeSize = 0;
};

// The cover's width and height for `t` at `scale`; never negative.
platform::Size CoverSize(const CoverTemplate& t, CoverScale scale);

// A disc label's hole across, in units of `scale.x`; never negative.
int HoleDiameter(const CoverTemplate& t, CoverScale scale);

// The cover of `t` at `cover` (its place and size in device units), with
// guides that run across a sheet of `sheet` from (0, 0), the spine bands for
// a picture of `imageRows` rows, and a disc hole of `holeSize` units across
// (the printer's measure) or, when negative, of the template's hole size at
// `scale` (the canvas's). With `exact`, the picture's place, the spine
// bands' exact targets and the exact hole follow it; without, `cover`.
CoverGeometry ComputeCoverGeometry(const CoverTemplate& t, CoverScale scale,
                                   const platform::Rect& cover, platform::Size sheet, int imageRows,
                                   int holeSize = -1, const ExactPlace* exact = nullptr);

// Draws the guides of `g`, each with the pen of its kind.
void DrawGuides(platform::DeviceContext& dc, const CoverGeometry& g, const platform::Pen& solid,
                const platform::Pen& dotted);
