// The dark radio button: a round indicator and a text. It draws the state
// its owner gives it and changes nothing itself.
#pragma once
#include <string>

#include "controls/owner_drawn.h"
#include "controls/palette.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"

class CModernUIRadioButton : public HoverButton {
  public:
    CModernUIRadioButton();

    void DrawItem(const platform::DrawItemInfo& info) override;

    COLORREF m_textColor = palette::kDimText;
    bool m_selected = false;
    platform::Font m_font;
    int m_fontSize;
    std::wstring m_fontName = L"Segoe UI";
    // m_hover, m_tracking: HoverButton
};
