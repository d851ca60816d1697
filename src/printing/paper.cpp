#include "printing/paper.h"

#include "config/options.h"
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

int Trunc(double value) {
    return static_cast<int>(value);
}

void DrawGuides(platform::DeviceContext& dc, const CoverTemplate& t, double s, int x, int y, int w,
                int h, int sheetWidth, int sheetHeight) {
    const platform::Pen solid = platform::Pen::Solid(kBlack);
    const platform::Pen dotted = platform::Pen::Dotted(kGuideGrey);
    for (const TemplateShape& line : t.Lines) {
        dc.SelectPen(line.Solid ? solid : dotted);
        if (line.X1 == COORD_TOP) {
            dc.MoveTo(0, y);
            dc.LineTo(sheetWidth, y);
        } else if (line.X1 == COORD_BOTTOM) {
            dc.MoveTo(0, y + h);
            dc.LineTo(sheetWidth, y + h);
        } else if (line.X1 == COORD_LEFT) {
            dc.MoveTo(x, 0);
            dc.LineTo(x, sheetHeight);
        } else if (line.X1 == COORD_RIGHT) {
            dc.MoveTo(x + w, 0);
            dc.LineTo(x + w, sheetHeight);
        } else {
            dc.MoveTo(x + Trunc(line.X1 * s), y + Trunc(line.Y1 * s));
            dc.LineTo(x + Trunc(line.X2 * s), y + Trunc(line.Y2 * s));
        }
    }
    for (const TemplateShape& rect : t.Rects) {
        dc.SelectPen(rect.Solid ? solid : dotted);
        const int rx = x + Trunc(rect.X1 * s);
        const int ry = y + Trunc(rect.Y1 * s);
        dc.Rectangle(rx, ry, rx + Trunc(rect.X2 * s) + 1, ry + Trunc(rect.Y2 * s) + 1);
    }
}

// Outside the disc and inside its hole the sheet turns white again.
void MaskLabel(platform::DeviceContext& dc, const CoverTemplate& t, double s, int x, int y, int w,
               int h) {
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
    const double r = t.HoleSize * s * 0.5;
    mask.SelectBrush(platform::Brush::Solid(kWhite));
    mask.Ellipse(Trunc(w / 2 - r), Trunc(h / 2 - r), Trunc(w / 2 + r), Trunc(h / 2 + r));
    dc.BitBlt(x, y, w, h, mask, 0, 0, platform::RasterOp::SourcePaint);
}

// Paints rows [top, bottom) of the picture into (x, y, w, h) from the
// cache's copy at that size; without one, straight from the picture.
void PaintBand(CPaperCache& cache, const CxImage& image, int top, int bottom,
               platform::DeviceContext& dc, int x, int y, int w, int h, bool blended) {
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

// The spine is drawn at its target width: the picture's three row bands go
// above, into and below it.
void PaintSpineBands(CPaperCache& cache, platform::DeviceContext& dc, const CxImage& image,
                     const CoverTemplate& t, int x, int y, int w, int h) {
    const double hm = t.Height;
    const double a = (hm - t.OriginalSpine) / hm * 0.5;
    const double b = (hm - t.TargetSpine) / hm * 0.5;
    const int imageHeight = ImagePixelHeight(image);
    const int y1 = Trunc(imageHeight * a);
    const int y2 = Trunc(imageHeight - imageHeight * a);
    if (y1 > 0) {
        PaintBand(cache, image, 0, y1, dc, x, y, w, Trunc(h * b), true);
    }
    if (y2 > y1) {
        PaintBand(cache, image, y1, y2, dc, x, Trunc(y + h * b - 2.0), w,
                  Trunc(h * t.TargetSpine / hm + 4.0), true);
    }
    if (imageHeight > y2) {
        PaintBand(cache, image, y2, imageHeight, dc, x, Trunc((y + h) - h * b), w, Trunc(h * b),
                  true);
    }
}

void DrawPlaceholder(platform::DeviceContext& dc, const CoverTemplate& t, double s, int x, int y,
                     int w, int h) {
    dc.SelectPen(platform::Pen::Solid(kBlack, 1));
    dc.SelectBrush(platform::Brush::Solid(kPlaceholderGrey));
    if (t.Label != 0) {
        dc.Ellipse(x, y, x + w, y + h);
        const double r = t.HoleSize * s / 2;
        const double cx = x + w / 2;
        const double cy = y + h / 2;
        dc.SelectBrush(platform::Brush::Solid(kWhite));
        dc.Ellipse(Trunc(cx - r), Trunc(cy - r), Trunc(cx + r), Trunc(cy + r));
        return;
    }
    dc.Rectangle(x, y, x + w + 1, y + h + 1);
    if (t.SpineTransformation != 0) {
        const int ts = Trunc(t.TargetSpine * s);
        const int os = Trunc(t.OriginalSpine * s);
        dc.SelectBrush(platform::Brush::Solid(kBlack));
        dc.Rectangle(x, y + (h - ts) / 2, x + w, y + (h - ts) / 2 + ts + 1);
        dc.SelectPen(platform::Pen::Solid(kSpineRed, 1));
        const int above = y - 1 + (h - os) / 2;
        const int below = y + 1 + os + (h - os) / 2;
        dc.MoveTo(x, above);
        dc.LineTo(x + w, above);
        dc.MoveTo(x, below);
        dc.LineTo(x + w, below);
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
    left = Trunc((210 - tray.TrayWidth) * 0.5 * s);
    top = Trunc((297 - tray.TrayHeight) * 0.5 * s);
    return true;
}

void CPaper::DrawItem(platform::DeviceContext& dc, int cw, int ch) const {
    if (cw <= 0 || ch <= 0) {
        return;
    }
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
    if (m_overlay) {
        memory.FillSolidRect({0, 0, cw, ch / 2}, m_overlayColor);
        CxImage cross;
        if (ReadImageResource(cross, L"IDP_RED_CROSS", L"PNG", 0)) {
            PaintImageBlended(cross, memory, (cw - ImagePixelWidth(cross)) / 2,
                              (ch / 2 - ImagePixelHeight(cross)) / 2);
        }
    }
    dc.BitBlt(0, 0, cw, ch, memory, 0, 0);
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
    auto alive = WeakSelf().lock();
    if (OptBatchMode == 0 || files.size() == 1) {
        DroppedFilePath = *files.front();
        owner->OnPaperMessage(kPaperLoadImageMessage, 0);
        return;
    }
    for (size_t i = 0; i < files.size() && *alive; ++i) {
        DroppedFilePath = *files[i];
        const int position = i == 0 ? 0 : (i + 1 == files.size() ? 2 : 1);
        owner->OnPaperMessage(kPaperBatchListMessage, position);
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
    const bool inList = templateIndex >= 0 && templateIndex < static_cast<int>(templates.size());
    const CoverTemplate& t = templates[inList ? templateIndex : 0];
    const int w = Trunc(t.Width * s);
    const int h = Trunc(t.Height * s);

    int x = 0;
    int y = 0;
    if (t.X == COORD_AUTO) {
        x = (cw - w) / 2;
        y = (ch - 2 * h) / 4 + (isSecond ? ch / 2 : 0);
        if (y < 0 || y + h > ch) {
            y = (ch - h) / 2;
        }
    } else {
        x = t.X < 0 ? Trunc((m_paperWidth + t.X - t.Width) / 210 * cw)
                    : Trunc(t.X * s) + client.left;
        y = t.Y < 0 ? Trunc((t.Y + 297 - t.Height) / 297 * ch) : Trunc(t.Y / m_paperHeight * ch);
        int trayLeft = 0;
        int trayTop = 0;
        if (TrayCorner(s, trayLeft, trayTop)) {
            x += trayLeft;
            y += trayTop;
        }
    }

    const bool hasImage = image && ImageHasPixels(*image);
    dc.SelectBrush(platform::Brush::Null());
    if (m_drawGuides && (m_outline || hasImage)) {
        DrawGuides(dc, t, s, x, y, w, h, Trunc(m_paperWidth * s), Trunc(m_paperHeight * s));
    }
    if (hasImage) {
        const int rows = ImagePixelHeight(*image);
        if (t.Label != 0) {
            PaintBand(cache_, *image, 0, rows, dc, x, y, w, h, true);
            MaskLabel(dc, t, s, x, y, w, h);
            return;
        }
        if (t.SpineTransformation != 0) {
            PaintSpineBands(cache_, dc, *image, t, x, y, w, h);
        } else {
            PaintBand(cache_, *image, 0, rows, dc, x, y, w, h, false);
        }
        // The frame lies on the cover's edge, over the picture.
        dc.SelectPen(platform::Pen::Solid(kBlack));
        dc.SelectBrush(platform::Brush::Null());
        dc.Rectangle(x, y, x + w + 1, y + h + 1);
    } else if (m_outline || (m_overlay && !isSecond && ImageHasPixels(CoverImage))) {
        DrawPlaceholder(dc, t, s, x, y, w, h);
    }
}
