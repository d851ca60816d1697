#include "printing/cover_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int Trunc(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(
        std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Lengths beyond what the definitions file admits are cut to it, so that
// sums of device units stay far inside int at any printer resolution.
constexpr double kMaxMm = 1e6;

// A template length that can be drawn: finite, not negative, bounded.
double Length(double mm) {
    return std::isfinite(mm) && mm > 0 ? std::min(mm, kMaxMm) : 0.0;
}

void AddGuides(const CoverTemplate& t, CoverScale s, const platform::Rect& c, platform::Size sheet,
               CoverGeometry& g) {
    const int x = c.left;
    const int y = c.top;
    for (const TemplateShape& line : t.Lines) {
        GuideLine guide{{}, {}, line.Solid != 0};
        if (line.X1 == COORD_TOP) {
            guide.from = {0, y};
            guide.to = {sheet.width, y};
        } else if (line.X1 == COORD_BOTTOM) {
            guide.from = {0, c.bottom};
            guide.to = {sheet.width, c.bottom};
        } else if (line.X1 == COORD_LEFT) {
            guide.from = {x, 0};
            guide.to = {x, sheet.height};
        } else if (line.X1 == COORD_RIGHT) {
            guide.from = {c.right, 0};
            guide.to = {c.right, sheet.height};
        } else {
            guide.from = {x + Trunc(line.X1 * s.x), y + Trunc(line.Y1 * s.y)};
            guide.to = {x + Trunc(line.X2 * s.x), y + Trunc(line.Y2 * s.y)};
        }
        g.lines.push_back(guide);
    }
    for (const TemplateShape& rect : t.Rects) {
        const int rx = x + Trunc(rect.X1 * s.x);
        const int ry = y + Trunc(rect.Y1 * s.y);
        g.rects.push_back({{rx, ry, rx + Trunc(rect.X2 * s.x) + 1, ry + Trunc(rect.Y2 * s.y) + 1},
                           rect.Solid != 0});
    }
}

// The spine is printed at the target spine's height; the rows above and
// below it are stretched to fill the rest. The spine band overlaps its
// neighbours by two units, so that no gap shows.
void AddSpine(const CoverTemplate& t, CoverScale s, const platform::Rect& c, int imageRows,
              CoverGeometry& g) {
    const platform::RectF& e = g.place;
    const double hm = Length(t.Height);
    if (!(hm > 0)) {
        return;  // no height to share out: the cover is drawn whole
    }
    // Spines wider than the cover (or negative) would turn the shares negative.
    const double os = std::clamp(Length(t.OriginalSpine), 0.0, hm);
    const double ts = std::clamp(Length(t.TargetSpine), 0.0, hm);
    const double a = (hm - os) / hm * 0.5;
    const double b = (hm - ts) / hm * 0.5;
    const int x = c.left;
    const int y = c.top;
    const int w = c.width();
    const int h = c.height();

    if (imageRows > 0) {
        const int y1 = Trunc(imageRows * a);
        const int y2 = Trunc(imageRows - imageRows * a);
        const int outer = Trunc(h * b);
        // Exact targets share the cover's height as the shares say; clipped
        // to them, the bands meet without a gap and need no overlap.
        const double above = e.top + e.height() * b;
        const double below = e.bottom - e.height() * b;
        if (y1 > 0) {
            g.spineBands.push_back({0,
                                    y1,
                                    platform::Rect::from_size(x, y, w, outer),
                                    {e.left, e.top, e.right, above}});
        }
        if (y2 > y1) {
            g.spineBands.push_back(
                {y1,
                 y2,
                 platform::Rect::from_size(x, Trunc(y + h * b - 2.0), w, Trunc(h * ts / hm + 4.0)),
                 {e.left, above, e.right, below}});
        }
        if (imageRows > y2) {
            g.spineBands.push_back({y2,
                                    imageRows,
                                    platform::Rect::from_size(x, Trunc((y + h) - h * b), w, outer),
                                    {e.left, below, e.right, e.bottom}});
        }
    }

    const int tsUnits = Trunc(ts * s.y);
    const int osUnits = Trunc(os * s.y);
    g.targetSpine = {x, y + (h - tsUnits) / 2, c.right, y + (h - tsUnits) / 2 + tsUnits + 1};
    g.originalSpineAbove = y - 1 + (h - osUnits) / 2;
    g.originalSpineBelow = y + 1 + osUnits + (h - osUnits) / 2;
}

void AddHole(const CoverTemplate& t, CoverScale s, const platform::Rect& c, int holeSize,
             CoverGeometry& g) {
    const int w = c.width();
    const int h = c.height();
    const int room = std::max(0, std::min(w, h));
    if (holeSize >= 0) {
        const int d = std::min(holeSize, room);
        g.hole = {c.left + w / 2 - d / 2, c.top + h / 2 - d / 2, c.left + w / 2 + d / 2,
                  c.top + h / 2 + d / 2};
        g.holeAcross = d;
        return;
    }
    // A hole wider than the label leaves no ring: it fills the label.
    const double r = std::min(Length(t.HoleSize) * s.x, static_cast<double>(room)) * 0.5;
    g.hole = {c.left + Trunc(w / 2 - r), c.top + Trunc(h / 2 - r), c.left + Trunc(w / 2 + r),
              c.top + Trunc(h / 2 + r)};
    g.holeAcross = g.hole.width();
}

// A length in units, bounded so that sums stay far inside int.
double ExactUnits(double mm, double unitsPerMm) {
    const double v = mm * unitsPerMm;
    return std::isfinite(v) ? std::clamp(v, 0.0, static_cast<double>(INT_MAX) / 4) : 0.0;
}

// The exact hole across, at most the label's room, centred in `place`.
void AddExactHole(double across, CoverGeometry& g) {
    const platform::RectF& e = g.place;
    const double d = std::clamp(across, 0.0, std::max(0.0, std::min(e.width(), e.height())));
    const double cx = (e.left + e.right) / 2;
    const double cy = (e.top + e.bottom) / 2;
    g.exactHole = {cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2};
}

}  // namespace

int DeviceUnits(double mm, double unitsPerMm) {
    return Trunc(mm * unitsPerMm);
}

CoverSizeF ExactCoverSize(const CoverTemplate& t, CoverScale scale) {
    return {ExactUnits(Length(t.Width), scale.x), ExactUnits(Length(t.Height), scale.y)};
}

double ExactHoleDiameter(const CoverTemplate& t, CoverScale scale) {
    return ExactUnits(Length(t.HoleSize), scale.x);
}

platform::Size CoverSize(const CoverTemplate& t, CoverScale scale) {
    return {std::max(0, DeviceUnits(Length(t.Width), scale.x)),
            std::max(0, DeviceUnits(Length(t.Height), scale.y))};
}

int HoleDiameter(const CoverTemplate& t, CoverScale scale) {
    return std::max(0, DeviceUnits(Length(t.HoleSize), scale.x));
}

CoverGeometry ComputeCoverGeometry(const CoverTemplate& t, CoverScale scale,
                                   const platform::Rect& cover, platform::Size sheet, int imageRows,
                                   int holeSize, const ExactPlace* exact) {
    CoverGeometry g;
    g.cover = {cover.left, cover.top, std::max(cover.left, cover.right),
               std::max(cover.top, cover.bottom)};
    if (exact) {
        const platform::RectF& e = exact->cover;
        g.place = {e.left, e.top, std::max(e.left, e.right), std::max(e.top, e.bottom)};
    } else {
        g.place = platform::RectF::from(g.cover);
    }
    AddGuides(t, scale, g.cover, sheet, g);
    if (t.SpineTransformation != 0) {
        AddSpine(t, scale, g.cover, imageRows, g);
    }
    // A tray template's preview marks the hole even when it is no label.
    AddHole(t, scale, g.cover, holeSize, g);
    AddExactHole(exact ? exact->holeSize : g.holeAcross, g);
    return g;
}

void DrawGuides(platform::DeviceContext& dc, const CoverGeometry& g, const platform::Pen& solid,
                const platform::Pen& dotted) {
    for (const GuideLine& line : g.lines) {
        dc.SelectPen(line.solid ? solid : dotted);
        dc.MoveTo(line.from.x, line.from.y);
        dc.LineTo(line.to.x, line.to.y);
    }
    for (const GuideRect& rect : g.rects) {
        dc.SelectPen(rect.solid ? solid : dotted);
        dc.Rectangle(rect.rect.left, rect.rect.top, rect.rect.right, rect.rect.bottom);
    }
}
