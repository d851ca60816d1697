/*
 * The combo box's drop-down list as a modal dialog. OnInitDialog takes the row metrics from the
 * layout scale and the screen height, places the window over the combo box and keeps it on the
 * screen, scrolling when the list is taller than the screen, then loads the icons and takes the
 * capture. Painting, hit-testing and wheel scrolling share one mapping: row i's top is i row
 * heights plus the margin less m_scroll. A left press inside chooses the row under it and ends
 * with OK; a press outside, or on an empty list, ends with Cancel.
 */
#include "controls/popup.h"

#include <algorithm>

#include "controls/owner_drawn.h"
#include "controls/palette.h"
#include "controls/scale.h"
#include "platform/ui/host.h"

using platform::DeviceContext;
using platform::Rect;
using platform::Size;

namespace {

int Scaled(int pixels) {
    // Truncates, so at LayoutScale 1.16 a 30-pixel metric gives 34 (from 34.8).
    return static_cast<int>(pixels * LayoutScale);
}

constexpr int kScreenGap = 4;     // kept between the list and the screen's edge
constexpr int kRowsPerNotch = 3;  // rows one wheel notch scrolls

}  // namespace

const platform::DialogTemplate& PopupTemplate() {
    static const platform::DialogTemplate t{
        .id = 136,
        .cx = 164,
        .cy = 130,
        .caption = false,
        .onTop = true,
        .dropDown = true,
    };
    return t;
}

CModernUIPopup::CModernUIPopup(platform::Window* owner) : Dialog(PopupTemplate(), owner) {}

int CModernUIPopup::ItemCount() const {
    return m_items ? static_cast<int>(m_items->size()) : 0;
}

bool CModernUIPopup::OnInitDialog() {
    Dialog::OnInitDialog();
    m_fontSize = ScaledFontSize(120);
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
    m_margin = Scaled(4);
    m_iconX = Scaled(6);
    m_textIndent = m_hasIcons ? Scaled(36) : Scaled(20);
    m_rowHeight = Scaled(30);
    m_width = Scaled(340);

    int screenHeight = platform::ScreenSize().height;
    if (screenHeight < 1200) {
        m_rowHeight = Scaled(26);
    }
    m_listHeight = m_rowHeight * ItemCount() + 2 * m_margin;
    if (m_anchorX == -1) {
        m_anchorX = m_ownerRect.left + (m_ownerRect.right - m_ownerRect.left) / 2;
        m_anchorY = m_ownerRect.top + (m_ownerRect.bottom - m_ownerRect.top) / 2;
    }
    // Centred on the combo box, or with the current row right over it.
    int x = m_anchorX - m_width / 2;
    int y = m_anchorY - m_listHeight / 2;
    if (m_curSel != -1) {
        x = m_ownerRect.left;
        // Puts the current row's top edge on the combo box's top: row 2 of 30-pixel rows with a
        // 4-pixel margin starts the window 64 pixels higher.
        y = m_ownerRect.top - m_curSel * m_rowHeight - m_margin;
    }

    // Kept on the screen vertically. A list too tall for that gets the
    // screen's height less the gaps and scrolls, its rows staying where they
    // would be as far as that lets them, so that every row can be reached.
    int height = m_listHeight;
    m_scroll = 0;
    if (m_listHeight > screenHeight - kScreenGap) {
        height = std::max(screenHeight - 2 * kScreenGap, 1);
        // Example: a 2000-pixel list on a 1080-pixel screen gets height 1072; an unclamped top of
        // -300 gives m_scroll 304 while the window starts at 4, so the rows stay exactly where
        // they would have been.
        m_scroll = std::clamp(kScreenGap - y, 0, m_listHeight - height);
        y = kScreenGap;
    } else if (y + m_listHeight > screenHeight) {
        y = screenHeight - m_listHeight - kScreenGap;
    } else if (y < 0) {
        y = kScreenGap;
    }

    icons_.clear();
    if (m_itemIcons) {
        icons_.resize(m_itemIcons->size());
        for (size_t i = 0; i < icons_.size(); ++i) {
            ReadImageResource(icons_[i], (*m_itemIcons)[i], L"PNG", 4);
        }
    }

    Move(Rect::from_size(x, y, m_width, height));
    BringToTop();
    // A press anywhere, also outside the list, comes here.
    SetCapture();
    return true;
}

void CModernUIPopup::OnOK() {
    // Enter chooses the current row; without one there is nothing to choose.
    if (m_curSel >= 0 && m_curSel < ItemCount()) {
        EndDialog(platform::kIdOk);
    } else {
        EndDialog(platform::kIdCancel);
    }
}

bool CModernUIPopup::OnEraseBackground(DeviceContext&) {
    // Reporting the erase as done leaves the background to OnPaint, which covers the whole window
    // from its memory context.
    return true;
}

void CModernUIPopup::OnPaint(DeviceContext& target) {
    int w = WindowRect().width();
    int h = WindowRect().height();
    PaintDoubleBuffered(target, w, h, [&](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, 0xF0F0F0);
        dc.SelectFont(m_font);
        for (int i = 0; i < ItemCount(); ++i) {
            std::wstring text = L"  " + (*m_items)[i];
            Size extent = dc.GetTextExtent(text);
            int top = i * m_rowHeight + m_margin - m_scroll;
            // Rows wholly above or below the window, as in a scrolled list, are skipped.
            if (top + m_rowHeight <= 0 || top >= h) {
                continue;
            }
            Rect row{0, top, m_width, top + m_rowHeight};
            if (i == m_curSel) {
                dc.FillSolidRect(row, palette::kLinkText);
                dc.SetTextColor(0x202020);
            } else {
                if (i == m_hoverRow) {
                    dc.FillSolidRect(row, 0xDCDCDC);
                }
                dc.SetTextColor(0x000000);
            }
            int textTop = top + (m_rowHeight - extent.height) / 2;
            Rect textRect{m_textIndent, textTop, m_width - m_textIndent, textTop + extent.height};
            dc.DrawText(text, textRect, platform::kTextEndEllipsis);
            if (static_cast<size_t>(i) < icons_.size() && ImageHasPixels(icons_[i])) {
                PaintImageBlended(icons_[i], dc, m_iconX, top + 3, -1, -1, false);
            }
        }
    });
}

int CModernUIPopup::RowAt(int y) const {
    // Example: 30-pixel rows, a 4-pixel margin and no scroll map y 33 to row 0 and y 34 to row 1;
    // before OnInitDialog sets a row height, every y maps to row 0.
    return m_rowHeight > 0 ? (y + m_scroll - m_margin) / m_rowHeight : 0;
}

void CModernUIPopup::OnMouseMove(const platform::MouseEvent& e) {
    int row = ClientRect().contains(e.pos) ? RowAt(e.pos.y) : -1;
    if (row != m_hoverRow) {
        m_hoverRow = row;
        Invalidate();
    }
}

void CModernUIPopup::OnMouseDown(const platform::MouseEvent& e) {
    if (e.button != platform::MouseButton::Left) {
        return;
    }
    // The capture sends presses outside the window here too, so such a press closes the list
    // without a choice.
    if (!ClientRect().contains(e.pos) || ItemCount() == 0) {
        EndDialog(platform::kIdCancel);
        return;
    }
    // The bottom margin belongs to the last row as the top one to the first.
    m_curSel = std::min(RowAt(e.pos.y), ItemCount() - 1);
    EndDialog(platform::kIdOk);
}

bool CModernUIPopup::OnMouseWheel(const platform::MouseEvent& e, int notches) {
    // Each notch moves three rows; a positive notch count scrolls toward the top of the list.
    ScrollTo(m_scroll - notches * kRowsPerNotch * m_rowHeight);
    OnMouseMove(e);
    return true;
}

void CModernUIPopup::ScrollTo(int scroll) {
    // The upper bound is the list height less the window height, or zero when the whole list fits,
    // so scrolling never shows space past the last row.
    scroll = std::clamp(scroll, 0, std::max(m_listHeight - WindowRect().height(), 0));
    if (scroll != m_scroll) {
        m_scroll = scroll;
        Invalidate();
    }
}
