#include "app/dialogs/dark_dialog.h"

#include "controls/palette.h"
#include "platform/gfx/device_context.h"

bool CDarkDialog::OnEraseBackground(platform::DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), palette::kDarkBackground);
    return true;
}

std::optional<uint32_t> CDarkDialog::OnBackgroundBrush(platform::Window&) {
    return palette::kDarkBackground;
}

void SetUpCloseButton(CModernUIButton& button, COLORREF hoverColor) {
    button.SetCloseImages();
    button.m_normalColor = palette::kDarkBackground;
    button.m_hoverColor = hoverColor;
    button.Invalidate();
}
