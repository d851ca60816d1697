/*
 * A label that fits its own width to its text. givenWidth_ keeps the width an owner set.
 * FittedWidth returns that width for wrapped, centred or right-aligned text, and the measured text
 * width otherwise. FitToText moves the window to that width with fitting_ set, so the OnSize it
 * causes is not taken as a new owner width. SetText and RecreateFont refit at once, DrawItem posts
 * a refit when the widths differ, and in link mode a press opens m_url.
 */
#include "controls/modern_ui_label.h"

#include "controls/link_press.h"
#include "controls/owner_drawn.h"
#include "controls/palette.h"
#include "controls/scale.h"
#include "controls/text_line.h"

using platform::DeviceContext;
using platform::Rect;

CModernUILabel::CModernUILabel() : m_fontSize(ScaledFontSize(120)) {
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
}

void CModernUILabel::SetHyperlink(const wchar_t* url) {
    m_isLink = true;
    m_textColor = palette::kLinkText;
    Invalidate();
    // A null address becomes empty, and a press then uses the label's text as the address.
    m_url = url ? url : L"";
}

void CModernUILabel::RecreateFont() {
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
    FitToText();
    Invalidate();
}

void CModernUILabel::SetText(std::wstring text) {
    ButtonWindow::SetText(std::move(text));
    FitToText();
    Invalidate();
}

int CModernUILabel::FittedWidth() {
    // The first call records the current width as the one the owner gave.
    if (!givenWidth_) {
        givenWidth_ = WindowRect().width();
    }
    if (m_wordWrap || m_center || m_rightAlign) {
        return *givenWidth_;
    }
    // A 1x1 memory context is enough to measure the text.
    DeviceContext dc = DeviceContext::CreateMemory(1, 1);
    dc.SelectFont(m_font);
    return dc.GetTextExtent(Text()).width;
}

void CModernUILabel::FitToText() {
    // Clearing the flag lets DrawItem post again after this fit.
    fitPosted_ = false;
    if (!IsCreated()) {
        return;
    }
    const Rect& r = WindowRect();
    int width = FittedWidth();
    if (width != r.width()) {
        fitting_ = true;
        Move({r.left, r.top, r.left + width, r.bottom});
        fitting_ = false;
    }
    // The label is raised on every fit, even when the width stays the same.
    BringToTop();
}

void CModernUILabel::OnSize() {
    // Only a resize from outside becomes the new given width.
    if (!fitting_) {
        givenWidth_ = WindowRect().width();
        FitToText();
    }
}

void CModernUILabel::DrawItem(const platform::DrawItemInfo& info) {
    int w = info.rect.width();
    int h = info.rect.height();
    if (!fitPosted_ && FittedWidth() != w) {
        // An owner changed the alignment after the text: the size follows,
        // after this paint rather than inside it.
        fitPosted_ = true;
        Post([this] { FitToText(); });
    }
    PaintDoubleBuffered(info.dc, w, h, [&](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, m_bkColor);
        dc.SetTextColor(m_textColor);
        dc.SelectFont(m_font);
        if (m_wordWrap) {
            Rect measure{0, 0, w, h};
            // With kTextCalcRect this call only measures, shrinking measure to the wrapped block.
            // The second call draws that block centred vertically.
            dc.DrawText(
                Text(), measure,
                platform::kTextCalcRect | platform::kTextWordBreak | platform::kTextEndEllipsis);
            int top = h / 2 - measure.height() / 2;
            Rect block{0, top, measure.width(), top + measure.height()};
            dc.DrawText(Text(), block, platform::kTextWordBreak | platform::kTextEndEllipsis);
        } else {
            DrawTextLine(dc, Text(), w, h, {m_center, m_rightAlign, m_pathEllipsis});
        }
    });
}

bool CModernUILabel::OnSetCursor() {
    if (!m_isLink) {
        return false;
    }
    SetCursor(m_handCursor);
    return true;
}

void CModernUILabel::OnMouseDown(const platform::MouseEvent& e) {
    OpenLinkOnPress(e, m_isLink, m_url, Text());
    // The base handler still gets the press, so the owner gets its click on release.
    ButtonWindow::OnMouseDown(e);
}

void CModernUILabel::OnDoubleClick(const platform::MouseEvent& e) {
    // The second press of a double click does not open the link again.
    ButtonWindow::OnMouseDown(e);
}
