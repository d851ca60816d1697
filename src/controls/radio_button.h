// The dark radio button: a round indicator and a text. It draws the state
// its owner gives it and changes nothing itself. In a dialog its group is
// one Tab stop, and the arrow keys click the group's next button.
#pragma once
#include <string>

#include "controls/owner_drawn.h"
#include "controls/palette.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/ui/radio_group.h"

class CModernUIRadioButton : public HoverButton, public platform::RadioMember {
  public:
    CModernUIRadioButton();

    void DrawItem(const platform::DrawItemInfo& info) override;
    bool IsRadioChecked() const override { return m_selected; }
    // The owner moves the dot when it hears the click.
    void ClickRadio() override { Click(); }
    // A held Space or Enter clicks it once.
    bool OnKeyDown(const platform::KeyEvent& e) override;

    COLORREF m_textColor = palette::kDimText;
    bool m_selected = false;
    platform::Font m_font;
    int m_fontSize;
    std::wstring m_fontName = L"Segoe UI";
    // m_hover, m_tracking: HoverButton
};
