// A drop-down list box drawn by the program: the current item's text and an
// arrow; a press opens the pop-up list, and a choice there is posted to the
// owner as sel-end-ok, then sel-change.
#pragma once
#include <string>
#include <vector>

#include "controls/owner_drawn.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/image/kit.h"
#include "platform/ui/button.h"

class CModernUIComboBox : public HoverButton {
  public:
    CModernUIComboBox();

    void DrawItem(const platform::DrawItemInfo& info) override;
    // Runs the pop-up list.
    void OnMouseDown(const platform::MouseEvent& e) override;
    // The GTK host sends a press before every double click: nothing more.
    void OnDoubleClick(const platform::MouseEvent& e) override;

    bool m_darkStyle = true;
    COLORREF m_innerColor = 0xFFFFFF;
    platform::Font m_font;
    int m_fontSize = 120;  // not divided by FontDivisor
    std::wstring m_fontName = L"Segoe UI";
    // m_hover, m_tracking: HoverButton
    CxImage m_arrowImage;
    CxImage m_arrowHoverImage;
    CxImage m_lightArrowImage;
    std::vector<std::wstring> m_items;
    std::vector<std::wstring> m_itemIcons;  // PNG resource names, one per item, or none
    int m_curSel = -1;
};
