#include "config/options.h"
#include "platform/image/kit.h"
#include "printing/cover_geometry.h"
#include "printing/cover_printer.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"

using platform::DeviceCap;

namespace {

// Pulls one axis of a cover into the printable span [offset, offset + span);
// true when it had to move. A cover larger than the span is centred on it.
// The exact place moves with the whole-unit one, by the same rule.
bool KeepInside(int& position, int length, double& exact, double exactLength, int offset,
                int span) {
    if (length > span) {
        position = offset - (length - span) / 2;
        exact = offset - (exactLength - span) / 2;
        return true;
    }
    if (position < offset) {
        position = offset;
        exact = offset;
        return true;
    }
    if (position + length > offset + span) {
        position = offset + span - length;
        exact = offset + span - exactLength;
        return true;
    }
    return false;
}

// An explicit coordinate in device units, not rounded. The template's own
// sign chooses the edge it is measured from; the calibration only shifts
// it, so that a small calibration cannot flip a cover to the other side of
// the page.
double ExactPosition(double position, double calibration, double coverLength, int pageLength,
                     int dpi) {
    if (position < 0) {
        double pageMm = pageLength * 25.4 / dpi;
        return (pageMm + position + calibration - coverLength) / 25.4 * dpi;
    }
    return (position + calibration) / 25.4 * dpi;
}

}  // namespace

bool CoverPrinter::PrintsSecondCover() const {
    return ImageHasPixels(SecondImage) && (m_batchTemplate || ImageHasPixels(PrintedImage()));
}

void CoverPrinter::BeginPrinting(const PrintTarget& dc, CPrintInfo*) {
    m_printAreaWarned = false;
    CalcCoverRect(dc, PrintedTemplate(), m_frontLayout, false);
    // A second cover that is not printed is not checked either: its
    // template must not warn about a page it never reaches.
    if (PrintsSecondCover())
        CalcCoverRect(dc, SecondTemplateIndex, m_secondLayout, true);
    else
        m_secondLayout = {};
}

void CoverPrinter::CalcCoverRect(const PrintTarget& dc, int templateIndex, CoverLayout& layout,
                                 bool isSecond) {
    m_printOffset = {dc.GetDeviceCaps(DeviceCap::PhysicalOffsetX),
                     dc.GetDeviceCaps(DeviceCap::PhysicalOffsetY)};
    m_pageSize = {dc.GetDeviceCaps(DeviceCap::PhysicalWidth),
                  dc.GetDeviceCaps(DeviceCap::PhysicalHeight)};
    m_printableSize = {dc.GetDeviceCaps(DeviceCap::HorzRes), dc.GetDeviceCaps(DeviceCap::VertRes)};
    m_halfPageHeight = m_pageSize.height / 2;
    int dpiX = dc.GetDeviceCaps(DeviceCap::LogPixelsX);
    int dpiY = dc.GetDeviceCaps(DeviceCap::LogPixelsY);

    // A stale index (an old settings file, an empty list) lays out nothing.
    const auto& templates = TemplateList.m_templates;
    if (templateIndex < 0 || templateIndex >= (int)templates.size() || dpiX <= 0 || dpiY <= 0) {
        layout = {};
        return;
    }
    const CoverTemplate& t = templates[templateIndex];

    const CoverScale scale{dpiX / 25.4, dpiY / 25.4};
    const platform::Size size = CoverSize(t, scale);
    layout.width = size.width;
    layout.height = size.height;
    layout.holeSize = HoleDiameter(t, scale);
    const CoverSizeF exactSize = ExactCoverSize(t, scale);
    layout.exactHoleSize = ExactHoleDiameter(t, scale);
    double exactX = 0;
    double exactY = 0;

    const bool onDisc = dc.discPage && t.Tray != 0;
    if (onDisc) {
        // The printer puts the page's centre on the disc's: the label goes
        // there, whatever tray the template's position was made for.
        layout.x = (m_pageSize.width - layout.width) / 2;
        layout.y = (m_pageSize.height - layout.height) / 2;
        exactX = (m_pageSize.width - exactSize.width) / 2;
        exactY = (m_pageSize.height - exactSize.height) / 2;
    } else if (t.X == COORD_AUTO) {
        layout.x = (m_pageSize.width - layout.width) / 2;
        exactX = (m_pageSize.width - exactSize.width) / 2;
        if (2 * layout.height > m_printableSize.height) {
            layout.y = (m_pageSize.height - layout.height) / 2;
            exactY = (m_pageSize.height - exactSize.height) / 2;
        } else {
            layout.y = (m_halfPageHeight - layout.height) / 2;
            exactY = (m_pageSize.height / 2.0 - exactSize.height) / 2;
            if (isSecond) {
                layout.y += m_halfPageHeight;
                exactY += m_pageSize.height / 2.0;
            }
        }
    } else {
        exactX = ExactPosition(t.X, TemplateList.m_calibrateX, t.Width, m_pageSize.width, dpiX);
        exactY = ExactPosition(t.Y, TemplateList.m_calibrateY, t.Height, m_pageSize.height, dpiY);
        layout.x = DeviceUnits(exactX, 1.0);
        layout.y = DeviceUnits(exactY, 1.0);
    }

    // On a disc page, all printable, the label is already centred: the
    // check has nothing to move, and a label wider than the disc's face is
    // cut by the page whatever it does.
    if (OptCheckForPrintableArea != 0 && !onDisc) {
        bool changed = KeepInside(layout.x, layout.width, exactX, exactSize.width, m_printOffset.x,
                                  m_printableSize.width);
        changed = KeepInside(layout.y, layout.height, exactY, exactSize.height, m_printOffset.y,
                             m_printableSize.height) ||
                  changed;
        if (changed && !m_printAreaWarned) {
            Hooks().ShowPrintAreaWarning();
            m_printAreaWarned = true;
        }
    }
    layout.exact = platform::RectF::from_size(exactX, exactY, exactSize.width, exactSize.height);
}
