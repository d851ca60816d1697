#include <algorithm>
#include <cmath>

#include "config/options.h"
#include "platform/gfx/page_picture.h"
#include "platform/image/kit.h"
#include "platform/ui/loop.h"
#include "printing/cover_geometry.h"
#include "printing/cover_printer.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"

using platform::Brush;
using platform::DeviceCap;
using platform::DeviceContext;
using platform::Pen;

namespace {

// The picture's row bands into their places around the target spine.
void DrawSpineTransformation(const CoverGeometry& g, const CxImage& image, DeviceContext& dc) {
    if (g.spineBands.empty()) {  // no height to share out: the plain cover
        const platform::Rect& c = g.cover;
        PaintImageKeyed(image, dc, c.left, c.top, c.width(), c.height());
        return;
    }
    for (const SpineBand& band : g.spineBands) {
        CxImage rows;
        if (CutRowBand(image, 0, band.sourceTop, ImagePixelWidth(image), band.sourceBottom, rows)) {
            const platform::Rect& r = band.target;
            PaintImageKeyed(rows, dc, r.left, r.top, r.width(), r.height());
        }
    }
}

// The pixels [first, last) of row `y` whose centres lie in the ellipse
// inscribed in `box`; empty when the row misses it.
struct RowSpan {
    int first = 0;
    int last = 0;
};
RowSpan EllipseRow(const platform::Rect& box, int y) {
    double rx = box.width() / 2.0;
    double ry = box.height() / 2.0;
    if (!(rx > 0) || !(ry > 0))
        return {};
    double v = (y + 0.5 - (box.top + ry)) / ry;
    if (v <= -1 || v >= 1)
        return {};
    double half = rx * std::sqrt(1 - v * v);
    double cx = box.left + rx;
    int first = (int)std::ceil(cx - half - 0.5);
    int last = (int)std::floor(cx + half - 0.5) + 1;
    return {std::max(first, box.left), std::min(last, box.right)};
}

// The image cut to a disc with a white centre hole, at the image's own
// size: a white mask with a black disc (its outline included) and a white
// hole (its outline black) ORed with the picture gives the picture on the
// ring and white elsewhere, so the rows are whitened outside the disc and
// inside the hole directly. One full-size bitmap instead of three keeps a
// large cover within reach of the memory. False when that bitmap cannot be
// made.
bool DrawDiscLabel(const CxImage& image, DeviceContext& dc, const CoverGeometry& g) {
    const int L = g.cover.left;
    const int T = g.cover.top;
    const int W = g.cover.width();
    const int H = g.cover.height();
    const int holeSize = g.holeAcross;
    int imgW = ImagePixelWidth(image);
    int imgH = ImagePixelHeight(image);
    int holeW = W > 0 ? static_cast<int>(static_cast<long long>(imgW) * holeSize / W) : 0;
    int holeH = H > 0 ? static_cast<int>(static_cast<long long>(imgH) * holeSize / H) : 0;

    DeviceContext label = DeviceContext::CreateMemory(imgW, imgH);
    if (!label.ok())
        return false;
    PaintImageKeyed(image, label, 0, 0, imgW, imgH);

    const COLORREF white = 0xFFFFFF;
    const platform::Rect disc{0, 0, imgW, imgH};
    // Inside the hole's one-pixel outline.
    const platform::Rect hole{imgW / 2 - holeW / 2 + 1, imgH / 2 - holeH / 2 + 1,
                              imgW / 2 + holeW / 2 - 1, imgH / 2 + holeH / 2 - 1};
    for (int y = 0; y < imgH; ++y) {
        RowSpan ring = EllipseRow(disc, y);
        if (ring.first >= ring.last) {
            label.FillSolidRect({0, y, imgW, y + 1}, white);
            continue;
        }
        label.FillSolidRect({0, y, ring.first, y + 1}, white);
        label.FillSolidRect({ring.last, y, imgW, y + 1}, white);
        RowSpan inner = EllipseRow(hole, y);
        if (inner.first < inner.last)
            label.FillSolidRect({inner.first, y, inner.last, y + 1}, white);
    }

    platform::StretchMode mode = dc.SetStretchMode(platform::StretchMode::Nearest);
    dc.StretchBlt(L, T, W, H, label, 0, 0, imgW, imgH);
    dc.SetStretchMode(mode);
    return true;
}

// A printed page: the picture at its own resolution, placed with a
// transformation on the cover's exact place and cut by clip paths (the
// spine's bands, the disc's ring), stored in the page once. False without
// the memory for it.
bool DrawPlacedPicture(const CxImage& image, DeviceContext& dc, const CoverTemplate& t,
                       const CoverGeometry& g) {
    using platform::PictureClip;
    using platform::RectF;
    const RectF& place = g.place;
    // Never more pixels than the printer's dots over the cover. Pixels that
    // are compressed for the page take a while: the window goes on painting.
    platform::PagePicture picture;
    const bool streamed = platform::PageImageSinkOf(dc) != nullptr;
    platform::RunOffUi([&] {
        picture = PagePictureOf(image, static_cast<int>(std::ceil(place.width())),
                                static_cast<int>(std::ceil(place.height())), streamed);
    });
    if (!picture.ok())
        return false;
    const RectF whole{0, 0, 1.0 * picture.width(), 1.0 * picture.height()};
    if (t.Label != 0) {
        picture.Draw(dc, whole, place, PictureClip::Ring(place, g.exactHole));
    } else if (t.SpineTransformation != 0 && !g.spineBands.empty()) {
        for (const SpineBand& band : g.spineBands) {
            const RectF rows{0, 1.0 * band.sourceTop, whole.right, 1.0 * band.sourceBottom};
            picture.Draw(dc, rows, band.exactTarget, PictureClip::Rect(band.exactTarget));
        }
    } else {
        picture.Draw(dc, whole, place, PictureClip::Rect(place));
    }
    return true;
}

}  // namespace

bool CoverPrinter::PrintPage(const PrintTarget& dc, CPrintInfo* info) {
    const CoverLayout& f = m_frontLayout;
    const CxImage& image = PrintedImage();
    const ExactPlace front{f.exact, f.exactHoleSize};
    if (!DrawCover(f.holeSize, image, PrintedTemplate(), dc, info,
                   {f.x, f.y, f.x + f.width, f.y + f.height}, &front))
        return false;
    if (ImageHasPixels(image)) {
        const CoverLayout& s = m_secondLayout;
        const ExactPlace second{s.exact, s.exactHoleSize};
        return DrawCover(s.holeSize, SecondImage, SecondTemplateIndex, dc, info,
                         {s.x, s.y, s.x + s.width, s.y + s.height}, &second);
    }
    return true;
}

bool CoverPrinter::DrawCover(int holeSize, const CxImage& image, int templateIndex,
                             const PrintTarget& target, CPrintInfo* info,
                             const platform::Rect& cover, const ExactPlace* exact) {
    if (!ImageHasPixels(image))
        return true;
    DeviceContext& dc = target.dc;
    const CoverScale scale{target.GetDeviceCaps(DeviceCap::LogPixelsX) / 25.4,
                           target.GetDeviceCaps(DeviceCap::LogPixelsY) / 25.4};

    const auto& templates = TemplateList.m_templates;
    if (templateIndex < 0 || templateIndex >= static_cast<int>(templates.size()))
        return true;
    const CoverTemplate& t = templates[templateIndex];
    // Drawn in the printable area's coordinates.
    const ExactPlace place{
        exact ? exact->cover : platform::RectF::from(cover),
        exact ? exact->holeSize : 1.0 * holeSize,
    };
    const ExactPlace onPage{place.cover.translated(-m_printOffset.x, -m_printOffset.y),
                            place.holeSize};
    const CoverGeometry g =
        ComputeCoverGeometry(t, scale, cover.translated(-m_printOffset.x, -m_printOffset.y),
                             m_printableSize, ImagePixelHeight(image), holeSize, &onPage);
    const int L = g.cover.left;
    const int T = g.cover.top;
    const int W = g.cover.width();
    const int H = g.cover.height();

    const bool vector = platform::IsVectorPage(dc);

    dc.Save();
    dc.SelectPen(Pen::Solid(0x000000));
    dc.SelectBrush(Brush::Null());
    bool drawn = true;
    if (vector) {
        if (t.Label == 0)
            platform::FillFrame(dc, g.place, 1.0, 0x000000);
        drawn = DrawPlacedPicture(image, dc, t, g);
    } else if (t.Label == 0) {
        dc.Rectangle(L - 1, T - 1, L + W + 1, T + H + 1);
        if (t.SpineTransformation == 0)
            PaintImageKeyed(image, dc, L, T, W, H);
        else
            DrawSpineTransformation(g, image, dc);
    } else {
        drawn = DrawDiscLabel(image, dc, g);
    }

    if (drawn && OptDrawCutAndFoldLines != 0) {
        DrawGuides(dc, g, Pen::Solid(0x000000), Pen::Dotted(0x000000));
        dc.SelectPen(Pen::Solid(0x000000));
    }
    if (drawn && OptDrawborder != 0 && t.Label == 0)
        dc.Rectangle(L, T, L + W + 1, T + H + 1);

    bool preview = info && info->m_bPreview;
    if (drawn && preview) {
        dc.SelectPen(Pen::Solid(0x0000FF, 2));
        dc.SelectBrush(Brush::Null());
        if (t.Tray != 0) {
            dc.Ellipse(L, T, L + W, T + H);
            dc.Ellipse(g.hole.left, g.hole.top, g.hole.right, g.hole.bottom);
        } else {
            dc.Rectangle(0, 0, m_printableSize.width, m_printableSize.height);
            int middle = m_halfPageHeight - m_printOffset.y;
            dc.MoveTo(0, middle);
            dc.LineTo(m_printableSize.width, middle);
        }
    } else if (drawn) {
        ++m_coversDrawn;
    }
    dc.Restore();
    return drawn;
}
