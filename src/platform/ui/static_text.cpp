/*
 * Paints a static text's caption across its client area, breaking lines at words.
 */
#include "platform/ui/static_text.h"

#include "platform/gfx/device_context.h"

namespace platform {

void StaticText::PaintModel(DeviceContext& dc) {
    PaintCaption(dc, ClientRect(), kTextWordBreak);
}

}  // namespace platform
