// A heading or status line in a larger light face.
#pragma once
#include <string>

#include "controls/palette.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/ui/button.h"

class CHeaderControl : public platform::ButtonWindow {
  public:
    CHeaderControl();

    // Makes m_font again from m_fontSize and m_fontName.
    void RecreateFont();

    void DrawItem(const platform::DrawItemInfo& info) override;

    COLORREF m_textColor = palette::kDimText;
    bool m_center = false;
    bool m_pathEllipsis = false;
    bool m_rightAlign = false;
    platform::Font m_font;
    COLORREF m_bkColor = palette::kDarkBackground;
    int m_fontSize;
    std::wstring m_fontName = L"Segoe UI Light";
};
