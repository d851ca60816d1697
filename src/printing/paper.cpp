/*
 * Draws the on-screen sheet. DrawItem paints into an off-screen context the background (a grey
 * frame with the tray area inside when TrayCorner finds a tray family), then the front cover and,
 * when there is one, the second cover through DrawCover, then the optional overlay; it copies the
 * result to the screen in one BitBlt and ends the cache's paint, so scaled copies this paint did
 * not use are dropped. DrawCover places a cover from the template's millimetres at cw / 210 pixels
 * per millimetre and draws its guides, its picture bands, its label mask or frame, or a
 * placeholder. OnDropFiles hands the dropped paths to the parent when it is a CPaperOwner.
 */
#include "printing/paper.h"

#include "config/options.h"
#include "printing/cover_geometry.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"
#include "templates/disc_tray.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kTrayGrey = 0xA9A9A9;
constexpr COLORREF kGuideGrey = 0x808080;
constexpr COLORREF kPlaceholderGrey = 0xEBEBEB;
constexpr COLORREF kSpineRed = 0x0000FF;

// Truncated toward zero, safe for any double.
int Trunc(double value) {
    return DeviceUnits(value, 1.0);
}

// Outside the disc and inside its hole the sheet turns white again.
void MaskLabel(platform::DeviceContext& dc, const CoverGeometry& g) {
    // The mask is white with a black disc and a white hole; SourcePaint ORs it onto the sheet, so
    // pixels under black keep the picture and pixels under white turn white.
    const platform::Rect& c = g.cover;
    const int w = c.width();
    const int h = c.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    platform::DeviceContext mask = platform::DeviceContext::CreateMemory(w, h);
    if (!mask.ok()) {
        return;
    }
    mask.FillSolidRect({0, 0, w, h}, kWhite);
    mask.SelectPen(platform::Pen::Solid(kBlack));
    mask.SelectBrush(platform::Brush::Solid(kBlack));
    mask.Ellipse(0, 0, w, h);
    // The hole is in sheet coordinates; subtracting the cover's top-left corner puts it in the
    // mask's own coordinates.
    const platform::Rect hole = g.hole.translated(-c.left, -c.top);
    mask.SelectBrush(platform::Brush::Solid(kWhite));
    mask.Ellipse(hole.left, hole.top, hole.right, hole.bottom);
    dc.BitBlt(c.left, c.top, w, h, mask, 0, 0, platform::RasterOp::SourcePaint);
}

// Paints rows [top, bottom) of the picture into (x, y, w, h) from the
// cache's copy at that size; without one, straight from the picture.
void PaintBand(CPaperCache& cache, const CxImage& image, int top, int bottom,
               platform::DeviceContext& dc, int x, int y, int w, int h, bool blended) {
    // The cache comes first. Without a cached copy, a band that spans every row paints the picture
    // itself, a partial band is cut into a local copy, and if the cut fails nothing is painted.
    const CxImage* source = cache.Scaled(image, top, bottom, w, h);
    CxImage band;
    if (!source) {
        if (top <= 0 && bottom >= ImagePixelHeight(image)) {
            source = &image;
        } else if (CutRowBand(image, 0, top, ImagePixelWidth(image), bottom, band)) {
            source = &band;
        } else {
            return;
        }
    }
    if (blended) {
        PaintImageBlended(*source, dc, x, y, w, h);
    } else {
        PaintImageKeyed(*source, dc, x, y, w, h);
    }
}

void DrawPlaceholder(platform::DeviceContext& dc, const CoverTemplate& t, const CoverGeometry& g) {
    const platform::Rect& c = g.cover;
    dc.SelectPen(platform::Pen::Solid(kBlack, 1));
    dc.SelectBrush(platform::Brush::Solid(kPlaceholderGrey));
    // A label placeholder is a grey disc with a white hole; any other cover is a grey rectangle.
    if (t.Label != 0) {
        dc.Ellipse(c.left, c.top, c.right, c.bottom);
        dc.SelectBrush(platform::Brush::Solid(kWhite));
        dc.Ellipse(g.hole.left, g.hole.top, g.hole.right, g.hole.bottom);
        return;
    }
    // One pixel is added on the right and bottom so that the outline reaches the cover's last
    // column and row.
    dc.Rectangle(c.left, c.top, c.right + 1, c.bottom + 1);
    // With a spine, the target spine is filled black and red lines mark where the spine lay in the
    // picture.
    if (t.SpineTransformation != 0) {
        const platform::Rect& spine = g.targetSpine;
        dc.SelectBrush(platform::Brush::Solid(kBlack));
        dc.Rectangle(spine.left, spine.top, spine.right, spine.bottom);
        dc.SelectPen(platform::Pen::Solid(kSpineRed, 1));
        dc.MoveTo(c.left, g.originalSpineAbove);
        dc.LineTo(c.right, g.originalSpineAbove);
        dc.MoveTo(c.left, g.originalSpineBelow);
        dc.LineTo(c.right, g.originalSpineBelow);
    }
}

}  // namespace

bool CPaper::TrayCorner(double s, int& left, int& top) const {
    if (!m_trayMode) {
        return false;
    }
    const int group = FindDiscTrayGroup();
    if (group < 0) {
        return false;
    }
    const DiscTrayGroup& tray = DiscTrayTable[group];
    // The tray is centred on a 210 x 297 mm sheet. For example, a 150 mm wide tray at s = 2 gives
    // left = (210 - 150) * 0.5 * 2 = 60.
    left = Trunc((210 - tray.TrayWidth) * 0.5 * s);
    top = Trunc((297 - tray.TrayHeight) * 0.5 * s);
    return true;
}

void CPaper::DrawItem(platform::DeviceContext& dc, int cw, int ch) const {
    if (cw <= 0 || ch <= 0) {
        return;
    }
    // s is pixels per millimetre across the 210 mm sheet: a 420-pixel-wide canvas gives s = 2.
    const double s = cw / 210.0;
    platform::DeviceContext memory = platform::DeviceContext::CreateMemory(cw, ch);
    if (!memory.ok()) {
        return;
    }
    int trayLeft = 0;
    int trayTop = 0;
    if (TrayCorner(s, trayLeft, trayTop)) {
        memory.SelectPen(platform::Pen::Solid(kBlack));
        memory.SelectBrush(platform::Brush::Solid(kTrayGrey));
        memory.Rectangle(0, 0, cw, ch);
        memory.SelectBrush(platform::Brush::Solid(m_backgroundColor));
        memory.Rectangle(trayLeft, trayTop, cw - trayLeft, ch - trayTop);
    } else {
        memory.FillSolidRect({0, 0, cw, ch}, m_backgroundColor);
    }
    const platform::Rect client{0, 0, cw, ch};
    DrawCover(client, m_pFrontImage, m_frontTemplate, memory, false);
    if (m_pSecondImage) {
        DrawCover(client, m_pSecondImage, m_secondTemplate, memory, true);
    }
    // The overlay fills the upper half and centres the cross in it; if the resource cannot be
    // read, only the fill is shown.
    if (m_overlay) {
        memory.FillSolidRect({0, 0, cw, ch / 2}, m_overlayColor);
        CxImage cross;
        if (ReadImageResource(cross, L"IDP_RED_CROSS", L"PNG", 4)) {
            PaintImageBlended(cross, memory, (cw - ImagePixelWidth(cross)) / 2,
                              (ch / 2 - ImagePixelHeight(cross)) / 2);
        }
    }
    dc.BitBlt(0, 0, cw, ch, memory, 0, 0);
    // This runs only after both covers are drawn, so every copy asked for during this paint
    // survives.
    cache_.EndPaint();
}

void CPaper::DrawItem(const platform::DrawItemInfo& info) {
    DrawItem(info.dc, info.rect.width(), info.rect.height());
}

bool CPaper::OnEraseBackground(platform::DeviceContext&) {
    return true;
}

bool CPaper::OnSetCursor() {
    return true;
}

void CPaper::OnDropFiles(const std::vector<std::wstring>& paths) {
    // Entries without a path are left out first, so that the parent's list
    // protocol (0 first, 2 last) holds whatever was skipped.
    std::vector<const std::wstring*> files;
    for (const std::wstring& path : paths) {
        if (!path.empty()) {
            files.push_back(&path);
        }
    }
    auto* owner = dynamic_cast<CPaperOwner*>(Parent());
    if (files.empty() || !owner) {
        return;
    }
    // The loop checks *alive before each file, so it stops once that turns false during an owner
    // call.
    auto alive = WeakSelf().lock();
    // With one file, or with batch mode off, only the first file is opened. Three files in batch
    // mode give First, Middle, Last; two give First, Last.
    if (OptBatchMode == 0 || files.size() == 1) {
        DroppedFilePath = *files.front();
        owner->OnPaperOpenFile(DroppedFilePath);
        return;
    }
    for (size_t i = 0; i < files.size() && *alive; ++i) {
        DroppedFilePath = *files[i];
        const DropPosition position = i == 0                  ? DropPosition::First
                                      : i + 1 == files.size() ? DropPosition::Last
                                                              : DropPosition::Middle;
        owner->OnPaperBatchFile(DroppedFilePath, position);
    }
}

void CPaper::DrawCover(const platform::Rect& client, const CxImage* image, int templateIndex,
                       platform::DeviceContext& dc, bool isSecond) const {
    const std::vector<CoverTemplate>& templates = TemplateList.m_templates;
    if (templates.empty()) {
        return;
    }
    const int cw = client.width();
    const int ch = client.height();
    const double s = cw / 210.0;
    const CoverScale scale{s, s};
    const bool inList = templateIndex >= 0 && templateIndex < static_cast<int>(templates.size());
    // An index outside the list, such as the default 99999, draws template 0.
    const CoverTemplate& t = templates[inList ? templateIndex : 0];
    const platform::Size size = CoverSize(t, scale);
    const int w = size.width;
    const int h = size.height;

    int x = 0;
    int y = 0;
    if (t.X == COORD_AUTO) {
        x = (cw - w) / 2;
        // Each cover is centred in its own half. At ch = 594 and h = 200, y is (594 - 400) / 4 =
        // 48, or 345 for the second cover. At h = 350, y would be -26, so the cover is centred on
        // the whole sheet at (594 - 350) / 2 = 122.
        y = (ch - 2 * h) / 4 + (isSecond ? ch / 2 : 0);
        if (y < 0 || y + h > ch) {
            y = (ch - h) / 2;
        }
    } else {
        // A negative coordinate is measured from the far edge. With paper width 210, X = -10 and
        // Width = 120, x is 80 / 210 of cw, which is 160 at cw = 420.
        x = t.X < 0 ? Trunc((m_paperWidth + t.X - t.Width) / 210 * cw)
                    : Trunc(t.X * s) + client.left;
        y = t.Y < 0 ? Trunc((t.Y + 297 - t.Height) / 297 * ch) : Trunc(t.Y / m_paperHeight * ch);
        int trayLeft = 0;
        int trayTop = 0;
        // The tray offset is added only to explicit positions, not to automatic ones.
        if (TrayCorner(s, trayLeft, trayTop)) {
            x += trayLeft;
            y += trayTop;
        }
    }

    // A picture that did not load is still given: its cover keeps its
    // guides and frame, only the picture is missing.
    const bool given = image != nullptr;
    const bool hasPixels = given && ImageHasPixels(*image);
    // A missing or empty picture gives the geometry zero rows.
    const int rows = hasPixels ? ImagePixelHeight(*image) : 0;
    const CoverGeometry g =
        ComputeCoverGeometry(t, scale, platform::Rect::from_size(x, y, w, h),
                             {Trunc(m_paperWidth * s), Trunc(m_paperHeight * s)}, rows);
    dc.SelectBrush(platform::Brush::Null());
    if (m_drawGuides && (m_outline || given)) {
        // Dotted guides are grey on screen, black on paper.
        DrawGuides(dc, g, platform::Pen::Solid(kBlack), platform::Pen::Dotted(kGuideGrey));
    }
    if (given) {
        // A label is painted blended and then masked to its disc shape; it gets no rectangular
        // frame.
        if (t.Label != 0) {
            if (hasPixels) {
                PaintBand(cache_, *image, 0, rows, dc, x, y, w, h, true);
            }
            MaskLabel(dc, g);
            return;
        }
        if (hasPixels) {
            // Without spine bands the whole picture is painted at once; otherwise each band's
            // source rows go to its own target rectangle.
            if (g.spineBands.empty()) {
                PaintBand(cache_, *image, 0, rows, dc, x, y, w, h, t.SpineTransformation != 0);
            }
            for (const SpineBand& band : g.spineBands) {
                const platform::Rect& r = band.target;
                PaintBand(cache_, *image, band.sourceTop, band.sourceBottom, dc, r.left, r.top,
                          r.width(), r.height(), true);
            }
        }
        // The frame lies on the cover's edge, over the picture.
        dc.SelectPen(platform::Pen::Solid(kBlack));
        dc.SelectBrush(platform::Brush::Null());
        dc.Rectangle(x, y, x + w + 1, y + h + 1);
    } else if (m_outline || (m_overlay && !isSecond && ImageHasPixels(CoverImage))) {
        DrawPlaceholder(dc, t, g);
    }
}
