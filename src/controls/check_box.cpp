/*
 * Draws a dark check box, a 22-pixel checked or unchecked image at the left, centred in height,
 * and the text from x 34 on, cut with an ellipsis, and keeps the checked state. A left press flips
 * the state at once and a call to Click flips it too; a release inside only forwards to
 * HoverButton::Click, so a press and release flip once.
 */
#include "controls/check_box.h"

#include "controls/palette.h"
#include "controls/scale.h"

using platform::DeviceContext;
using platform::Rect;
using platform::Size;

// Shared by every check box and loaded on first paint; a failed load is tried again at each paint.
CxImage CheckedImage;
CxImage UncheckedImage;

CModernUICheckBox::CModernUICheckBox() : m_fontSize(ScaledFontSize(120)) {
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
}

void CModernUICheckBox::SetChecked(bool checked) {
    m_checked = checked;
    Invalidate();
}

void CModernUICheckBox::Flip() {
    m_checked = !m_checked;
    Invalidate();
}

void CModernUICheckBox::OnMouseDown(const platform::MouseEvent& e) {
    if (e.button == platform::MouseButton::Left) {
        Flip();
    }
    HoverButton::OnMouseDown(e);
}

// Forwarded as a press without flipping, so a double click toggles once, on its first press.
void CModernUICheckBox::OnDoubleClick(const platform::MouseEvent& e) {
    HoverButton::OnMouseDown(e);
}

void CModernUICheckBox::OnReleasedInside() {
    HoverButton::Click();
}

void CModernUICheckBox::Click() {
    Flip();
    HoverButton::Click();
}

bool CModernUICheckBox::OnKeyDown(const platform::KeyEvent& e) {
    return IsRepeatedClickKey(e) || HoverButton::OnKeyDown(e);
}

void CModernUICheckBox::DrawItem(const platform::DrawItemInfo& info) {
    int w = info.rect.width();
    int h = info.rect.height();
    PaintDoubleBuffered(info.dc, w, h, [&](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, palette::kDarkBackground);
        if (!ImageHasPixels(CheckedImage)) {
            ReadImageResource(CheckedImage, L"IDP_DARK_CHECKED", L"PNG", 4);
        }
        if (!ImageHasPixels(UncheckedImage)) {
            ReadImageResource(UncheckedImage, L"IDP_DARK_UNCHECKED", L"PNG", 4);
        }
        const CxImage& indicator = m_checked ? CheckedImage : UncheckedImage;
        if (ImageHasPixels(indicator)) {
            // For a height of 30 the image starts at y 4.
            PaintImageBlended(indicator, dc, 0, (h - 22) / 2, 22, 22, true);
        }

        dc.SetTextColor(palette::kDimText);
        dc.SelectFont(m_font);
        Size text = dc.GetTextExtent(Text());
        int top = (h - text.height) / 2;
        Rect textRect{34, top, w, top + text.height};
        dc.DrawText(Text(), textRect, platform::kTextEndEllipsis);
    });
}
