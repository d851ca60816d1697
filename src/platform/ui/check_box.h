// A check box: a click turns it on or off, then tells the parent. Set by
// code it tells nobody.
#pragma once
#include "platform/ui/button_control.h"

namespace platform {

class CheckBox : public ButtonControl {
  public:
    bool IsChecked() const { return checked_; }
    void SetCheck(bool checked);

    void Click() override;

  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;

  private:
    bool checked_ = false;
};

}  // namespace platform
