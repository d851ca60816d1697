// The dark push button of the dialogs and the message box.
#pragma once
#include <string>

#include "controls/owner_drawn.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/image/kit.h"
#include "platform/ui/button.h"

class CModernUIButton : public HoverButton {
  public:
    CModernUIButton();

    // Loads the close icon and its hover form into m_image and m_hoverImage.
    void SetCloseImages();

    void DrawItem(const platform::DrawItemInfo& info) override;

    COLORREF m_textColor = 0xF0F0F0;
    COLORREF m_pressedColor = 0x696969;
    COLORREF m_hoverColor = 0x5F5F5F;
    // The fill for an accent button when not hovered. Hovered, the accent fill is fixed red in
    // DrawItem.
    COLORREF m_accentColor = 0x555555;
    platform::Font m_font;
    COLORREF m_normalColor = 0x555555;
    int m_fontSize;
    std::wstring m_fontName = L"Segoe UI";
    // m_hover, m_tracking: HoverButton
    bool m_accent = false;
    // Sets the size the icon is drawn at. While hovered, m_hoverImage is drawn in its place at
    // that size.
    CxImage m_image;
    CxImage m_hoverImage;
};
