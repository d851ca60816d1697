// The drop-down list of the combo box: a small modal window over the combo
// box with one row per item, optionally with an icon each.
#pragma once
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/image/kit.h"
#include "platform/ui/dialog.h"

class CModernUIPopup : public platform::Dialog {
  public:
    explicit CModernUIPopup(platform::Window* owner);

    // Ends with 1 and a valid row in m_curSel, or with 2 without a choice.
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnEraseBackground(platform::DeviceContext& dc) override;
    void OnPaint(platform::DeviceContext& dc) override;
    void OnMouseMove(const platform::MouseEvent& e) override;
    void OnMouseDown(const platform::MouseEvent& e) override;
    bool OnMouseWheel(const platform::MouseEvent& e, int notches) override;

    int m_anchorX = -1;
    int m_anchorY = -1;
    platform::Rect m_ownerRect;  // the combo box on the screen
    const std::vector<std::wstring>* m_items = nullptr;
    const std::vector<std::wstring>* m_itemIcons = nullptr;
    int m_curSel = -1;
    int m_hoverRow = -1;
    platform::Font m_font;
    int m_fontSize = 0;
    std::wstring m_fontName = L"Segoe UI";
    int m_margin = 0;
    int m_iconX = 0;
    int m_textIndent = 0;
    int m_rowHeight = 0;
    int m_width = 0;
    bool m_hasIcons = false;

    // A list taller than the screen shows a part of itself: m_scroll pixels
    // of the list lie above the window's top edge.
    int m_listHeight = 0;
    int m_scroll = 0;

  private:
    int ItemCount() const;
    // The row under client y; truncation puts the top margin in row 0.
    int RowAt(int y) const;
    void ScrollTo(int scroll);

    std::vector<CxImage> icons_;
};

// Dialog template 136.
const platform::DialogTemplate& PopupTemplate();
