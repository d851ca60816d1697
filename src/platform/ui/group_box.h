// A group box: a frame with its caption (the window text) round other
// controls. It takes no input.
#pragma once
#include "platform/ui/standard_control.h"

namespace platform {

class GroupBox : public StandardControl {
  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;
};

}  // namespace platform
