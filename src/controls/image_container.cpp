/*
 * Paints one picture at the place PictureRect gives, on the control's own or its owner's
 * background, with an optional frame. A press in link mode opens the address through
 * OpenLinkOnPress.
 */
#include "controls/image_container.h"

#include "controls/link_press.h"
#include "controls/owner_drawn.h"
#include "platform/ui/paint.h"

using platform::DeviceContext;
using platform::Rect;

bool CImageContainer::LoadResourceImage(const wchar_t* name) {
    return ::LoadResourceImage(m_image, name);
}

Rect CImageContainer::PictureRect(int w, int h) const {
    int pw = ImagePixelWidth(m_image);
    int ph = ImagePixelHeight(m_image);
    int c = pw;
    int d = ph;
    switch (m_fitMode) {
        case 1:
            // At 50 percent, a 200x100 picture becomes 100x50.
            c = static_cast<int>(m_percent / 100.0 * pw);
            d = static_cast<int>(m_percent / 100.0 * ph);
            break;
        case 2: {
            // A picture with no height uses a ratio of 1 instead of dividing by zero.
            double ratio = ph > 0 ? static_cast<double>(pw) / ph : 1.0;
            d = h;
            c = static_cast<int>(h * ratio);
            // The picture first takes the full height, then falls back to the full width if it
            // would be too wide. A 200x100 picture in a 100x100 control first gets 200x100, then
            // 100x50.
            if (c > w) {
                c = w;
                d = static_cast<int>(w / ratio);
            }
            break;
        }
        case 3:
            c = w;
            d = h;
            break;
        default:
            break;
    }
    // Centring offsets go negative when the picture is bigger than the control.
    int x0 = m_alignment == 16 ? (w - c) / 2 : 0;
    int y0 = m_alignment == 16 ? (h - d) / 2 : 0;
    return Rect::from_size(x0, y0, c, d);
}

void CImageContainer::DrawItem(const platform::DrawItemInfo& info) {
    int w = info.rect.width();
    int h = info.rect.height();
    COLORREF background = m_bkColor;
    if (!m_ownBkColor) {
        // Without its own colour, the control asks its owner for one and falls back to the window
        // background.
        background = RequestBackgroundBrush().value_or(platform::kWindowBackground);
    }
    PaintDoubleBuffered(info.dc, w, h, [&](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, background);
        if (!ImageHasPixels(m_image)) {
            return;
        }
        Rect at = PictureRect(w, h);
        // A copy is scaled only when the size differs from the loaded picture.
        if (m_fitMode == 0 ||
            (at.width() == ImagePixelWidth(m_image) && at.height() == ImagePixelHeight(m_image))) {
            PaintImageBlended(m_image, dc, at.left, at.top, -1, -1, false);
        } else {
            // Always from the picture as loaded, so the size stays put.
            CxImage scaled = m_image;
            // If scaling fails, nothing is drawn over the background.
            if (ScaleImage(scaled, at.width(), at.height(), 0)) {
                PaintImageBlended(scaled, dc, at.left, at.top, -1, -1, false);
            }
        }
        if (m_frame) {
            Rect frame = at;
            // The frame takes the whole control when the picture overflows it, or when the control
            // has its own background.
            if (at.width() > w || m_ownBkColor) {
                frame.left = 0;
                frame.right = w;
            }
            if (at.height() > h || m_ownBkColor) {
                frame.top = 0;
                frame.bottom = h;
            }
            dc.SelectPen(platform::Pen::Solid(platform::kDarkShadowColor));
            dc.SelectBrush(platform::Brush::Null());
            dc.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
        }
    });
}

bool CImageContainer::OnSetCursor() {
    if (!m_isLink) {
        return false;
    }
    SetCursor(platform::Cursor::Hand);
    return true;
}

void CImageContainer::OnMouseDown(const platform::MouseEvent& e) {
    OpenLinkOnPress(e, m_isLink, m_url, Text());
    // The owner still gets the click on release.
    ButtonWindow::OnMouseDown(e);
}

void CImageContainer::OnDoubleClick(const platform::MouseEvent& e) {
    // The second press of a double click reaches the owner but does not open the link again.
    ButtonWindow::OnMouseDown(e);
}
