// A page to lay out and draw on: the drawing context and the capabilities
// of the printer it stands for (in the preview: the printer's, while the
// drawing goes to the screen).
#pragma once

#include "platform/gfx/device_context.h"
#include "platform/print/device_caps.h"

struct PrintTarget {
    platform::DeviceContext& dc;
    platform::DeviceCaps caps;
    // The page is a disc's own face (platform/print/disc_pages.h): a
    // disc-tray template is centred on it.
    bool discPage = false;

    int GetDeviceCaps(platform::DeviceCap cap) const { return caps.Get(cap); }
};
