// A radio button. A click turns it on and the other radio buttons of its
// group (radio_group.h) off, then tells the parent. Set by code, any number
// of its buttons can be on, none included.
#pragma once
#include <vector>

#include "platform/ui/button_control.h"
#include "platform/ui/radio_group.h"

namespace platform {

class RadioButton : public ButtonControl, public RadioMember {
  public:
    bool IsChecked() const { return checked_; }
    void SetCheck(bool checked);

    void Click() override;
    bool IsRadioChecked() const override { return checked_; }
    void ClickRadio() override { Click(); }

  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;

  private:
    bool checked_ = false;
    // The group's hidden member that is on while this button is off: a GTK
    // radio group always has one member on.
    GtkWidget* off_ = nullptr;
};

// The radio buttons of the group that `first` starts, in order.
std::vector<RadioButton*> RadioGroup(Window& first);
// The index of the group's button that is on, -1 when none is.
int GetRadioGroupValue(Window& first);
// Turns button `value` of the group on and the others off (none for -1).
void SetRadioGroupValue(Window& first, int value);

}  // namespace platform
