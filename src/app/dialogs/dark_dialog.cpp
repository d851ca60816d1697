/*
 * Paints every dark dialog's client area in palette::kDarkBackground and gives the same colour to
 * controls that ask for their background; two helpers prepare a close button and an edit field for
 * that background.
 */
#include "app/dialogs/dark_dialog.h"

#include "controls/palette.h"
#include "controls/v_edit.h"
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

void SetUpDarkEdit(CVEdit& edit) {
    edit.SetColors(0x202020, 0xC8C8C8);
    edit.SetReadOnlyColors(0x606060, 0x8C8C8C);
}
