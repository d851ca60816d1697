// A spin: two arrow buttons, one above the other, and the arrow keys while
// it has the focus. Each step tells the parent (kDeltaPos) with a delta:
// -1 for up, +1 for down. The spin keeps no value of its own. An arrow held
// down steps at once, then after the desktop's repeat delay at its repeat
// rate, while the pointer stays over that arrow.
#pragma once
#include "platform/ui/standard_control.h"

namespace platform {

class SpinControl : public StandardControl {
  public:
    SpinControl();

    // The delta of the press being told; 0 outside a notification.
    int Delta() const { return delta_; }
    // A press by the user: -1 up, +1 down.
    void PressByUser(int delta);

    // An arrow held down (the mouse on the picture, the native arrow
    // button on a display): one step now, more by the repeat timer until
    // EndHold. While the pointer is off the arrow the steps pause.
    void BeginHold(int delta);
    void SetHoldOver(bool over);
    void EndHold();
    bool IsHeld() const { return holdDelta_ != 0; }

    // The desktop's delay before the first repeated step and the time
    // between repeated steps, in milliseconds.
    struct RepeatTiming {
        unsigned delay;
        unsigned interval;
    };
    static RepeatTiming Repeat();

    void OnMouseDown(const MouseEvent& e) override;
    void OnMouseUp(const MouseEvent& e) override;
    void OnMouseMove(const MouseEvent& e) override;
    void OnDoubleClick(const MouseEvent& e) override;
    void OnCaptureLost() override;
    bool OnKeyDown(const KeyEvent& e) override;
    void OnTimer(int timerId) override;

  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;
    std::string NativeStyle() const override;

  private:
    // The arrow of `delta` in the picture without a display.
    Rect ArrowRect(int delta) const;

    int delta_ = 0;
    int holdDelta_ = 0;  // the arrow held down; 0: none
    bool holdOver_ = false;
    bool repeating_ = false;  // past the first delay
};

}  // namespace platform
