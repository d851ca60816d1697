// A spin: two arrow buttons, one above the other, and the arrow keys while
// it has the focus. Each press tells the parent (kDeltaPos) with a delta:
// -1 for up, +1 for down. The spin keeps no value of its own.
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

    void OnMouseDown(const MouseEvent& e) override;
    void OnDoubleClick(const MouseEvent& e) override;
    bool OnKeyDown(const KeyEvent& e) override;

  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;
    std::string NativeStyle() const override;

  private:
    int delta_ = 0;
};

}  // namespace platform
