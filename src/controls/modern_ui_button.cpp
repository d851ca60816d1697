/*
 * Paints the push button: a fill chosen by the pressed, hover and accent states, the centred
 * caption, and an optional icon scaled to the button's width. SetCloseImages loads the close icons
 * that this icon path draws.
 */
#include "controls/modern_ui_button.h"

#include "controls/owner_drawn.h"
#include "controls/scale.h"

using platform::DeviceContext;
using platform::Rect;
using platform::Size;

CModernUIButton::CModernUIButton() : m_fontSize(ScaledFontSize(120)) {
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
}

void CModernUIButton::SetCloseImages() {
    LoadResourceImage(m_image, L"IDP_DARK_CLOSE");
    LoadResourceImage(m_hoverImage, L"IDP_DARK_CLOSE_HOVER");
}

void CModernUIButton::DrawItem(const platform::DrawItemInfo& info) {
    int w = info.rect.width();
    int h = info.rect.height();
    PaintDoubleBuffered(info.dc, w, h, [&](DeviceContext& dc) {
        COLORREF fill;
        if (info.state & platform::kDrawSelected) {
            fill = m_pressedColor;
        } else if (m_hover) {
            // COLORREF stores blue, green, red, so 0x0000FF is pure red.
            fill = m_accent ? 0x0000FF : m_hoverColor;
        } else {
            fill = m_accent ? m_accentColor : m_normalColor;
        }
        dc.FillSolidRect({0, 0, w, h}, fill);

        dc.SetTextColor(m_textColor);
        dc.SelectFont(m_font);
        Size text = dc.GetTextExtent(Text());
        Rect textRect{(w - text.width) / 2, (h - text.height) / 2, w - (w - text.width) / 2, h};
        dc.DrawText(Text(), textRect, platform::kTextEndEllipsis);

        // The size comes from the normal icon; without one there is nothing
        // to scale by (the hover icon alone is drawn at its own scale).
        bool useHover = m_hover && ImageHasPixels(m_hoverImage);
        const CxImage& sizeFrom = ImageHasPixels(m_image) ? m_image : m_hoverImage;
        const CxImage& icon = useHover ? m_hoverImage : m_image;
        if (ImageHasPixels(icon) && ImagePixelWidth(sizeFrom) > 0) {
            // The icon fills the width less 4 px on each side. A 16x16 icon on a 40 px button is
            // drawn 32x32 at (4, 4).
            double scale = static_cast<double>(w - 8) / ImagePixelWidth(sizeFrom);
            int drawWidth = static_cast<int>(ImagePixelWidth(sizeFrom) * scale);
            int drawHeight = static_cast<int>(ImagePixelHeight(sizeFrom) * scale);
            PaintImageBlended(icon, dc, 4, 4, drawWidth, drawHeight, true);
        }
    });
}
