// The dark check box: an indicator picture at the left and a grey text
// beside it. It keeps its own state, which every press of the left button
// flips at once.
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

    // The press flips the state before the button is released; the release
    // inside then only tells the owner, and one outside tells nobody.
    void OnMouseDown(const platform::MouseEvent& e) override;
    // Comes beside the second press, which flipped the state already.
    void OnDoubleClick(const platform::MouseEvent& e) override;
    void OnReleasedInside() override;
    // Space and Enter have no press: their click flips the state, so that
    // the box can be used without a mouse.
    void Click() override;
    // A held Space or Enter flips it once.
    bool OnKeyDown(const platform::KeyEvent& e) override;
    void DrawItem(const platform::DrawItemInfo& info) override;

    bool m_checked = false;
    platform::Font m_font;
    int m_fontSize;
    std::wstring m_fontName = L"Segoe UI";
    // m_hover, m_tracking: HoverButton

  private:
    void Flip();
};
