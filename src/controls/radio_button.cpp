/*
 * Paints the radio button through a memory context: the dark background, a round indicator at the
 * left, vertically centred, with an inner dot while m_selected is set, and the text 28 pixels in.
 * Key presses are screened so that only the first press of a held Space or Enter reaches
 * HoverButton.
 */
#include "controls/radio_button.h"

#include "controls/palette.h"
#include "controls/scale.h"
#include "platform/gfx/device_context.h"

using platform::DeviceContext;
using platform::Rect;
using platform::Size;

CModernUIRadioButton::CModernUIRadioButton() : m_fontSize(ScaledFontSize(120)) {
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
}

bool CModernUIRadioButton::OnKeyDown(const platform::KeyEvent& e) {
    // Reporting a repeat as handled keeps the base class from clicking again.
    return IsRepeatedClickKey(e) || HoverButton::OnKeyDown(e);
}

void CModernUIRadioButton::DrawItem(const platform::DrawItemInfo& info) {
    int w = info.rect.width();
    int h = info.rect.height();
    PaintDoubleBuffered(info.dc, w, h, [&](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, palette::kDarkBackground);

        // Drawn ten times larger and reduced, which smooths the circle's edge.
        DeviceContext circle = DeviceContext::CreateMemory(200, 200);
        // If the large context cannot be made, the indicator is left out and only the text is
        // drawn.
        if (circle.ok()) {
            circle.FillSolidRect({0, 0, 200, 200}, palette::kDarkBackground);
            circle.SelectBrush(platform::Brush::Solid(palette::kBrightText));
            circle.Ellipse(0, 0, 200, 200);
            if (m_selected) {
                circle.SelectBrush(platform::Brush::Solid(palette::kFrame));
                circle.Ellipse(50, 50, 150, 150);
            }
            dc.SetStretchMode(platform::StretchMode::Halftone);
            dc.StretchBlt(0, (h - 20) / 2, 20, 20, circle, 0, 0, 200, 200);
        }

        dc.SetTextColor(m_textColor);
        dc.SelectFont(m_font);
        Size text = dc.GetTextExtent(Text());
        Rect textRect{28, (h - text.height) / 2 - 2, w - 28, h};
        dc.DrawText(Text(), textRect, platform::kTextEndEllipsis);
    });
}
