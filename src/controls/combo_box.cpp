/*
 * Paints the combo box and runs its drop-down list. DrawItem double-buffers a grey or dark outer
 * ring, the current item's text cut with an ellipsis, and one of three arrow pictures. The
 * HoverButton flag m_hover picks the bright or dim variant in each. OnMouseDown hands a
 * CModernUIPopup the current selection and pointers to m_items and m_itemIcons, then runs it
 * modally. On OK it copies the chosen row back and posts the two selection notifications.
 */
#include "controls/combo_box.h"

#include "controls/owner_drawn.h"
#include "controls/palette.h"
#include "controls/popup.h"

using platform::DeviceContext;
using platform::Rect;
using platform::Size;

CModernUIComboBox::CModernUIComboBox() {
    // Each control reads its own three arrows. An arrow that fails to load stays empty, and
    // DrawItem then skips it.
    ReadImageResource(m_arrowImage, L"IDP_DARK_ARROW_DOWN", L"PNG", 4);
    ReadImageResource(m_arrowHoverImage, L"IDP_DARK_ARROW_DOWN_HILIGHTED", L"PNG", 4);
    ReadImageResource(m_lightArrowImage, L"IDP_WIN8_ARROW_COMBO_BLACK", L"PNG", 4);
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
}

void CModernUIComboBox::DrawItem(const platform::DrawItemInfo& info) {
    int w = info.rect.width();
    int h = info.rect.height();
    PaintDoubleBuffered(info.dc, w, h, [&](DeviceContext& dc) {
        // The outer ring is 2 px wide. In dark style it has the inner colour, so only the hover
        // frame marks the edge.
        COLORREF outer = m_darkStyle ? palette::kDarkBackground : (m_hover ? 0x8F8F8F : 0xBABABA);
        dc.FillSolidRect({0, 0, w, h}, outer);
        dc.FillSolidRect(Rect{0, 0, w, h}.shrunken(2),
                         m_darkStyle ? palette::kDarkBackground : m_innerColor);

        if (m_hover) {
            // A frame with cut corners.
            constexpr COLORREF frame = palette::kFrame;
            dc.SelectPen(platform::Pen::Solid(frame));
            dc.MoveTo(2, 0);
            dc.LineTo(w - 2, 0);
            dc.MoveTo(w - 1, 2);
            dc.LineTo(w - 1, h - 2);
            dc.MoveTo(w - 3, h - 1);
            dc.LineTo(1, h - 1);
            dc.MoveTo(0, h - 3);
            dc.LineTo(0, 1);
            dc.SetPixel(w - 2, 1, frame);
            dc.SetPixel(w - 2, h - 2, frame);
            dc.SetPixel(1, h - 2, frame);
            dc.SetPixel(1, 1, frame);
        }

        // A selection of -1, or one past the end (3 with three items), shows no text instead of
        // indexing out of range.
        bool valid = m_curSel >= 0 && m_curSel < static_cast<int>(m_items.size());
        std::wstring text = valid ? m_items[m_curSel] : std::wstring();
        COLORREF color =
            !m_darkStyle ? 0x000000 : (m_hover ? palette::kBrightText : palette::kDimText);
        dc.SetTextColor(color);
        dc.SelectFont(m_font);
        Size extent = dc.GetTextExtent(text);
        // Vertically centred, then raised 2 px.
        int top = (h - extent.height) / 2 - 2;
        // The text runs from x = 8 to 36 px short of the right edge, which leaves room for the
        // arrow.
        Rect textRect{8, top, w - 36, h};
        dc.DrawText(text, textRect, platform::kTextEndEllipsis);

        // Every arrow is placed by the dark one's size.
        const CxImage& arrow =
            !m_darkStyle ? m_lightArrowImage : (m_hover ? m_arrowHoverImage : m_arrowImage);
        // Using the dark arrow's size keeps the hover and light arrows at the same spot.
        int x = w - ImagePixelWidth(m_arrowImage) - 8;
        int y = (h - ImagePixelHeight(m_arrowImage)) / 2;
        if (ImageHasPixels(arrow)) {
            PaintImageBlended(arrow, dc, x, y, -1, -1, false);
        }
    });
}

void CModernUIComboBox::OnMouseDown(const platform::MouseEvent& e) {
    if (e.button != platform::MouseButton::Left) {
        return;
    }
    // The lock is checked after the modal loop because the control may be destroyed while the list
    // is open. If it is gone, no member is touched.
    auto alive = WeakSelf().lock();
    CModernUIPopup popup(this);
    popup.m_anchorX = -1;
    popup.m_hoverRow = -1;
    popup.m_curSel = m_curSel;
    popup.m_ownerRect = ScreenRect();
    // The list reads the items and icons through these pointers for the length of DoModal.
    popup.m_items = &m_items;
    popup.m_itemIcons = &m_itemIcons;
    popup.m_hasIcons = !m_itemIcons.empty();
    int result = popup.DoModal();
    if (!*alive) {
        return;
    }
    // Any result other than OK, such as a cancel, leaves m_curSel and sends nothing.
    if (result == platform::kIdOk) {
        m_curSel = popup.m_curSel;
        Invalidate();
        PostCommand(platform::kSelEndOk);
        PostCommand(platform::kSelChange);
    }
    // The list took the press and its release: the combo box only keeps the
    // focus, and sends no click of its own.
    SetFocus();
}

void CModernUIComboBox::OnDoubleClick(const platform::MouseEvent&) {}
