// The behaviour every button of the layer shares, owner-drawn or standard:
// a press captures the mouse and shows the pushed state, a release over the
// button clicks it, space clicks the focused button.
#pragma once
#include "platform/ui/notify.h"
#include "platform/ui/window.h"

namespace platform {

template <typename Base>
class PressableButton : public Base {
  public:
    PressableButton() { this->SetTabStop(true); }

    // A click by mouse (release inside), space or Enter: sends it to the
    // parent. Buttons with a state of their own change it here, so state and
    // notification never part, unless the press changed it already.
    virtual void Click() { this->SendCommand(kClicked); }
    // A release over the button that a press on it began. Buttons whose
    // press already changed their state only tell the parent here.
    virtual void OnReleasedInside() { Click(); }
    bool IsPushed() const { return pushed_; }

    void OnMouseDown(const MouseEvent& e) override {
        if (e.button != MouseButton::Left) {
            return;
        }
        this->SetFocus();
        pressing_ = true;
        this->SetCapture();
        SetPushed(true);
    }
    void OnDoubleClick(const MouseEvent& e) override { OnMouseDown(e); }
    void OnMouseMove(const MouseEvent& e) override {
        if (pressing_) {
            SetPushed(this->ClientRect().contains(e.pos));
        }
    }
    void OnMouseUp(const MouseEvent& e) override {
        if (e.button != MouseButton::Left || !pressing_) {
            return;
        }
        const bool click = this->ClientRect().contains(e.pos);
        pressing_ = false;
        SetPushed(false);
        this->ReleaseCapture();
        if (click) {
            OnReleasedInside();
        }
    }
    // Another window took the mouse: the press is over without a click.
    void OnCaptureLost() override {
        pressing_ = false;
        SetPushed(false);
    }
    bool OnKeyDown(const KeyEvent& e) override {
        if (e.key == kKeySpace && e.modifiers == 0) {
            Click();
            return true;
        }
        return false;
    }

  private:
    void SetPushed(bool pushed) {
        if (pushed != pushed_) {
            pushed_ = pushed;
            this->Invalidate();
        }
    }

    bool pressing_ = false;  // the left button went down on it
    bool pushed_ = false;
};

}  // namespace platform
