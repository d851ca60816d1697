// The dark check box: an indicator picture at the left and a grey text
// beside it. It keeps its own state, which changes with every click.
#pragma once
#include <string>

#include "controls/owner_drawn.h"
#include "platform/gfx/font.h"
#include "platform/image/kit.h"

// The indicator pictures of every check box, loaded by the first one that
// paints.
extern CxImage CheckedImage;
extern CxImage UncheckedImage;

class CModernUICheckBox : public HoverButton {
  public:
    CModernUICheckBox();

    // Also before the window exists.
    void SetChecked(bool checked);

    // The state flips together with the click the owner receives, by mouse
    // (released inside), space or Enter, and never otherwise.
    void Click() override;
    void DrawItem(const platform::DrawItemInfo& info) override;

    bool m_checked = false;
    platform::Font m_font;
    int m_fontSize;
    std::wstring m_fontName = L"Segoe UI";
    // m_hover, m_tracking: HoverButton
};
