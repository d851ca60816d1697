/*
 * Paints the header as a background fill and one line of text drawn through DrawTextLine with the
 * centre, right-align and path-ellipsis flags. The font is made from ScaledFontSize(220) at
 * construction and again on each RecreateFont.
 */
#include "controls/header_control.h"

#include "controls/owner_drawn.h"
#include "controls/scale.h"
#include "controls/text_line.h"

CHeaderControl::CHeaderControl() : m_fontSize(ScaledFontSize(220)) {
    RecreateFont();
}

void CHeaderControl::RecreateFont() {
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
    // The new font shows from the next paint on.
    Invalidate();
}

void CHeaderControl::DrawItem(const platform::DrawItemInfo& info) {
    int w = info.rect.width();
    int h = info.rect.height();
    PaintDoubleBuffered(info.dc, w, h, [&](platform::DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, m_bkColor);
        dc.SetTextColor(m_textColor);
        dc.SelectFont(m_font);
        DrawTextLine(dc, Text(), w, h, {m_center, m_rightAlign, m_pathEllipsis});
    });
}
