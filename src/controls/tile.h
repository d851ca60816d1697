// The flat coloured tile with an icon and a short caption.
#pragma once
#include <string>

#include "controls/owner_drawn.h"
#include "controls/palette.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/image/kit.h"
#include "platform/ui/button.h"

class CTile : public HoverButton {
  public:
    CTile();

    // The face colour, and as hover colour each channel raised by 10 (at
    // most 255).
    void SetColor(COLORREF color);
    // Null or empty names load nothing.
    void SetImages(const wchar_t* image, const wchar_t* hoverImage);

    void DrawItem(const platform::DrawItemInfo& info) override;

    COLORREF m_textColor = 0xFFFFFF;
    // Until an owner calls SetColor, the tile shows the dark background.
    COLORREF m_hoverColor = 0x353535;
    bool m_centerText = false;
    bool m_centerIcon = true;
    platform::Font m_font;
    int m_iconX = 0;
    int m_iconY = 0;
    int m_textX = 6;
    int m_textY = -6;
    COLORREF m_color = palette::kDarkBackground;
    int m_fontSize;
    std::wstring m_fontName = L"Segoe UI";
    // m_hover, m_tracking: HoverButton
    CxImage m_image;
    CxImage m_hoverImage;
};
