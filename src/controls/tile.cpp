/*
 * Paints a flat tile through a memory context: a face in m_color, or m_hoverColor under the
 * pointer, an optional icon and the caption. A pressed tile shrinks its face by one pixel on each
 * side and shifts the icon and the text one pixel down and right. A hover image, when one loaded,
 * takes the place of the hover colour and of the icon's press shift. Negative icon and text
 * offsets count from the right or bottom edge.
 */
#include "controls/tile.h"

#include <algorithm>

#include "controls/owner_drawn.h"
#include "controls/palette.h"
#include "controls/scale.h"

using platform::DeviceContext;
using platform::Rect;
using platform::Size;

namespace {

std::uint8_t Lighter(std::uint8_t channel) {
    // Channels of 246 and above go to 255, so adding 10 never passes the 8-bit limit.
    return channel >= 246 ? 255 : channel + 10;
}

}  // namespace

CTile::CTile() : m_fontSize(ScaledFontSize(100)) {
    m_font = platform::Font::FromPointSize(m_fontSize, m_fontName);
}

void CTile::SetColor(COLORREF color) {
    m_color = color;
    m_hoverColor =
        platform::MakeColor(Lighter(platform::RedOf(color)), Lighter(platform::GreenOf(color)),
                            Lighter(platform::BlueOf(color)));
    Invalidate();
}

void CTile::SetImages(const wchar_t* image, const wchar_t* hoverImage) {
    // A name that loads nothing leaves the image already held in place.
    LoadResourceImage(m_image, image);
    LoadResourceImage(m_hoverImage, hoverImage);
}

void CTile::DrawItem(const platform::DrawItemInfo& info) {
    // Asked as the owner expects; the tile keeps its own dark background.
    RequestBackgroundBrush();
    int w = info.rect.width();
    int h = info.rect.height();
    bool pushed = (GetState() & platform::kButtonPushed) != 0;
    bool hasHoverImage = ImageHasPixels(m_hoverImage);
    PaintDoubleBuffered(info.dc, w, h, [&](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, palette::kDarkBackground);
        Rect face = pushed ? Rect{1, 1, w - 1, h - 1} : Rect{0, 0, w, h};
        COLORREF faceColor = m_hover && !hasHoverImage ? m_hoverColor : m_color;
        dc.FillSolidRect(face, faceColor);

        dc.SelectFont(m_font);
        dc.SetTextColor(m_textColor);
        Size text = dc.GetTextExtent(Text());

        const CxImage& icon = m_hover && hasHoverImage ? m_hoverImage : m_image;
        if (ImageHasPixels(icon)) {
            int iw = ImagePixelWidth(icon);
            int ih = ImagePixelHeight(icon);
            int x, y;
            if (m_centerIcon) {
                x = w / 2 - iw / 2;
                y = (h - text.height) / 2 - ih / 2;
                // An icon that would start above the top, with the text below it, is centred on
                // the tile's whole height instead.
                if (y < 0) {
                    y = h / 2 - ih / 2;
                }
            } else {
                // Example: m_iconX -8 on a 100-pixel tile with a 32-pixel icon gives x 60, ending
                // 8 pixels from the right edge.
                x = m_iconX < 0 ? m_iconX + w - iw : m_iconX;
                y = m_iconY < 0 ? m_iconY + h - ih : m_iconY;
            }
            if (pushed && !hasHoverImage) {
                ++x;
                ++y;
            }
            PaintImageBlended(icon, dc, x, y, -1, -1, false);
        }

        int x, y;
        if (m_centerText) {
            x = (w - text.width) / 2;
            y = (h - text.height) / 2;
        } else {
            x = m_textX + (pushed ? 1 : 0);
            y = m_textY + (pushed ? 1 : 0);
            if (x < 0) {
                x += w - text.width;
            }
            // The default m_textY of -6 puts the text's bottom 6 pixels above the tile's bottom.
            if (y < 0) {
                y += h - text.height;
            }
        }
        Rect textRect{x, y, w - m_textX, h};
        dc.DrawText(Text(), textRect, platform::kTextEndEllipsis);
    });
}
