// The behaviour every owner-drawn button shares: a press captures the mouse
// and shows the pushed state, a release over the button sends a click to the
// parent, space clicks the focused button. Subclasses draw in DrawItem.
#pragma once
#include "platform/ui/window.h"

namespace platform {

// DrawItem state bits
constexpr unsigned kDrawSelected = 0x0001;  // held down under the pointer
constexpr unsigned kDrawFocus = 0x0010;

// GetState bits
constexpr unsigned kButtonPushed = 0x0004;
constexpr unsigned kButtonFocus = 0x0008;

struct DrawItemInfo {
    DeviceContext& dc;
    Rect rect;  // the client rectangle
    unsigned state = 0;
};

class ButtonWindow : public Window {
  public:
    ButtonWindow();

    unsigned GetState() const;
    virtual void DrawItem(const DrawItemInfo& info);
    // A click by mouse (release inside), space or Enter: sends it to the
    // parent. Buttons with a state of their own change it here, so state and
    // notification never part.
    virtual void Click();

    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(const MouseEvent& e) override;
    void OnDoubleClick(const MouseEvent& e) override;
    void OnMouseMove(const MouseEvent& e) override;
    void OnMouseUp(const MouseEvent& e) override;
    void OnCaptureLost() override;
    bool OnKeyDown(const KeyEvent& e) override;
    void OnFocusIn() override;
    void OnFocusOut() override;

  private:
    void SetPushed(bool pushed);

    bool pressing_ = false;  // the left button went down on it
    bool pushed_ = false;
};

}  // namespace platform
