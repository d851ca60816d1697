#include <algorithm>
#include <cmath>

#include "config/options.h"
#include "platform/image/kit.h"
#include "printing/main_dialog.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"

using platform::Brush;
using platform::DeviceCap;
using platform::DeviceContext;
using platform::Pen;

namespace {

// The image with its spine band printed at the target spine's height and
// the parts above and below stretched to fill the rest.
void DrawSpineTransformation(const CoverTemplate& t, const CxImage& image, DeviceContext& dc, int L,
                             int T, int W, int H) {
    double Hm = t.Height;
    if (!(Hm > 0)) {  // no height to share out: the plain cover
        PaintImageKeyed(image, dc, L, T, W, H);
        return;
    }
    // Spines wider than the cover (or negative) would turn the shares negative.
    double OS = std::clamp(t.OriginalSpine, 0.0, Hm);
    double TS = std::clamp(t.TargetSpine, 0.0, Hm);
    double a = (Hm - OS) / Hm * 0.5;
    double b = (Hm - TS) / Hm * 0.5;

    int imgW = ImagePixelWidth(image);
    int imgH = ImagePixelHeight(image);
    int y1 = (int)(imgH * a);
    int y2 = (int)(imgH - imgH * a);

    CxImage top, spine, bottom;
    if (CutRowBand(image, 0, 0, imgW, y1, top))
        PaintImageKeyed(top, dc, L, T, W, (int)(H * b));
    // The spine overlaps its neighbours by two pixels, so that no gap shows.
    if (CutRowBand(image, 0, y1, imgW, y2, spine))
        PaintImageKeyed(spine, dc, L, (int)(T + H * b - 2.0), W, (int)(H * TS / Hm + 4.0));
    if (CutRowBand(image, 0, y2, imgW, imgH, bottom))
        PaintImageKeyed(bottom, dc, L, (int)((T + H) - H * b), W, (int)(H * b));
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
bool DrawDiscLabel(const CxImage& image, DeviceContext& dc, int L, int T, int W, int H,
                   int holeSize) {
    int imgW = ImagePixelWidth(image);
    int imgH = ImagePixelHeight(image);
    int holeW = W > 0 ? (int)((long long)imgW * holeSize / W) : 0;
    int holeH = H > 0 ? (int)((long long)imgH * holeSize / H) : 0;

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

void DrawGuides(const CoverTemplate& t, DeviceContext& dc, int L, int T, int W, int H, double dpmmX,
                double dpmmY, platform::Size printable) {
    const Pen solid = Pen::Solid(0x000000);
    const Pen dotted = Pen::Dotted(0x000000);
    for (const TemplateShape& line : t.Lines) {
        dc.SelectPen(line.Solid ? solid : dotted);
        if (line.X1 == COORD_TOP) {
            dc.MoveTo(0, T);
            dc.LineTo(printable.width, T);
        } else if (line.X1 == COORD_BOTTOM) {
            dc.MoveTo(0, T + H);
            dc.LineTo(printable.width, T + H);
        } else if (line.X1 == COORD_LEFT) {
            dc.MoveTo(L, 0);
            dc.LineTo(L, printable.height);
        } else if (line.X1 == COORD_RIGHT) {
            dc.MoveTo(L + W, 0);
            dc.LineTo(L + W, printable.height);
        } else {
            dc.MoveTo(L + (int)(line.X1 * dpmmX), T + (int)(line.Y1 * dpmmY));
            dc.LineTo(L + (int)(line.X2 * dpmmX), T + (int)(line.Y2 * dpmmY));
        }
    }
    for (const TemplateShape& rect : t.Rects) {
        dc.SelectPen(rect.Solid ? solid : dotted);
        int RX = L + (int)(rect.X1 * dpmmX);
        int RY = T + (int)(rect.Y1 * dpmmY);
        dc.Rectangle(RX, RY, RX + (int)(rect.X2 * dpmmX) + 1, RY + (int)(rect.Y2 * dpmmY) + 1);
    }
    dc.SelectPen(solid);
}

}  // namespace

bool CMainDialog::PrintPage(const PrintTarget& dc, CPrintInfo* info) {
    const CoverLayout& f = m_frontLayout;
    if (!DrawCover(f.holeSize, CoverImage, m_selectedTemplate, dc, info,
                   {f.x, f.y, f.x + f.width, f.y + f.height}))
        return false;
    if (ImageHasPixels(CoverImage)) {
        const CoverLayout& s = m_secondLayout;
        return DrawCover(s.holeSize, SecondImage, SecondTemplateIndex, dc, info,
                         {s.x, s.y, s.x + s.width, s.y + s.height});
    }
    return true;
}

bool CMainDialog::DrawCover(int holeSize, const CxImage& image, int templateIndex,
                            const PrintTarget& target, CPrintInfo* info,
                            const platform::Rect& cover) {
    if (!ImageHasPixels(image))
        return true;
    DeviceContext& dc = target.dc;
    int L = cover.left - m_printOffset.x;
    int T = cover.top - m_printOffset.y;
    int W = cover.width();
    int H = cover.height();
    double dpmmX = target.GetDeviceCaps(DeviceCap::LogPixelsX) / 25.4;
    double dpmmY = target.GetDeviceCaps(DeviceCap::LogPixelsY) / 25.4;

    const auto& templates = TemplateList.m_templates;
    if (templateIndex < 0 || templateIndex >= (int)templates.size())
        return true;
    const CoverTemplate& t = templates[templateIndex];

    dc.Save();
    dc.SelectPen(Pen::Solid(0x000000));
    dc.SelectBrush(Brush::Null());
    bool drawn = true;
    if (t.Label == 0) {
        dc.Rectangle(L - 1, T - 1, L + W + 1, T + H + 1);
        if (t.SpineTransformation == 0)
            PaintImageKeyed(image, dc, L, T, W, H);
        else
            DrawSpineTransformation(t, image, dc, L, T, W, H);
    } else {
        drawn = DrawDiscLabel(image, dc, L, T, W, H, holeSize);
    }

    if (drawn && OptDrawCutAndFoldLines != 0)
        DrawGuides(t, dc, L, T, W, H, dpmmX, dpmmY, m_printableSize);
    if (drawn && OptDrawborder != 0 && t.Label == 0)
        dc.Rectangle(L, T, L + W + 1, T + H + 1);

    bool preview = info && info->m_bPreview;
    if (drawn && preview) {
        dc.SelectPen(Pen::Solid(0x0000FF, 2));
        dc.SelectBrush(Brush::Null());
        if (t.Tray != 0) {
            dc.Ellipse(L, T, L + W, T + H);
            dc.Ellipse(L + W / 2 - holeSize / 2, T + H / 2 - holeSize / 2, L + W / 2 + holeSize / 2,
                       T + H / 2 + holeSize / 2);
        } else {
            dc.Rectangle(0, 0, m_printableSize.width, m_printableSize.height);
            int middle = m_halfPageHeight - m_printOffset.y;
            dc.MoveTo(0, middle);
            dc.LineTo(m_printableSize.width, middle);
        }
    } else if (drawn) {
        OptNrCoversPrinted += 1;
    }
    dc.Restore();
    return drawn;
}
