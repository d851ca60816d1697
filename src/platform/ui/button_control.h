// The buttons among the standard controls (push button, check box, radio
// button): a click by the mouse, space or the native widget runs Click,
// which changes the button's state and tells the parent.
#pragma once
#include "platform/ui/standard_control.h"

namespace platform {

class ButtonControl : public StandardControl {
  public:
    ButtonControl();

    // A click by the user: state first, then kClicked to the parent.
    virtual void Click();
    bool IsPushed() const { return pushed_; }

    void OnMouseDown(const MouseEvent& e) override;
    void OnDoubleClick(const MouseEvent& e) override;
    void OnMouseMove(const MouseEvent& e) override;
    void OnMouseUp(const MouseEvent& e) override;
    void OnCaptureLost() override;
    bool OnKeyDown(const KeyEvent& e) override;

  private:
    void SetPushed(bool pushed);

    bool pressing_ = false;
    bool pushed_ = false;
};

}  // namespace platform
