/*
 * Turns a PPD paper, measured in points, and a resolution into the page's values in printer dots,
 * and answers GetDeviceCaps-style queries from them.
 */
#include "platform/print/device_caps.h"

#include "platform/text/numbers.h"

#include <cmath>

namespace platform {

int DeviceCaps::Get(DeviceCap cap) const {
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return dpiX;
        case DeviceCap::LogPixelsY:
            return dpiY;
        case DeviceCap::PhysicalWidth:
            return physicalWidth;
        case DeviceCap::PhysicalHeight:
            return physicalHeight;
        case DeviceCap::PhysicalOffsetX:
            return offsetX;
        case DeviceCap::PhysicalOffsetY:
            return offsetY;
        case DeviceCap::HorzRes:
            return printableWidth;
        case DeviceCap::VertRes:
            return printableHeight;
    }
    // Reached only for a value outside the enum's named cases.
    return 0;
}

DeviceCaps PageCaps(const Paper& paper, const Resolution& resolution) {
    // A point is 1/72 inch, e.g. 595.28 points at 300 dpi gives 2480.33, rounded to 2480 dots.
    auto dots = [](double points, int dpi) { return ClampToInt(std::round(points * dpi / 72.0)); };
    DeviceCaps caps;
    caps.dpiX = resolution.x;
    caps.dpiY = resolution.y;
    caps.physicalWidth = dots(paper.width, resolution.x);
    caps.physicalHeight = dots(paper.length, resolution.y);
    // The PPD measures from the lower left corner; the page from the upper left.
    caps.offsetX = dots(paper.left, resolution.x);
    // The top margin is measured down from the paper's top edge, e.g. length 842 and top 830 give
    // 12 points, 50 dots at 300 dpi.
    caps.offsetY = dots(paper.length - paper.top, resolution.y);
    // Each length is rounded by itself, so offset plus printable width can differ by a dot from
    // the rounded right edge.
    caps.printableWidth = dots(paper.right - paper.left, resolution.x);
    caps.printableHeight = dots(paper.top - paper.bottom, resolution.y);
    return caps;
}

}  // namespace platform
