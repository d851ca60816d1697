// What a printer page reports of itself, in device units (printer dots):
// the values drawing code asks GetDeviceCaps for.
#pragma once

#include "platform/print/printer.h"

namespace platform {

enum class DeviceCap {
    LogPixelsX,  // dots per inch
    LogPixelsY,
    PhysicalWidth,  // the whole paper
    PhysicalHeight,
    PhysicalOffsetX,  // the printable area's corner on the paper
    PhysicalOffsetY,
    HorzRes,  // the printable area
    VertRes,
};

struct DeviceCaps {
    int dpiX = 0;
    int dpiY = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    int printableWidth = 0;
    int printableHeight = 0;

    int Get(DeviceCap cap) const;
    friend bool operator==(const DeviceCaps&, const DeviceCaps&) = default;
};

// The page of `paper` at `resolution`, portrait. Each length is rounded to
// the nearest dot on its own.
DeviceCaps PageCaps(const Paper& paper, const Resolution& resolution);

}  // namespace platform
