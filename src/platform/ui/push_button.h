// A push button with a caption (its window text).
#pragma once
#include "platform/ui/button_control.h"

namespace platform {

class PushButton : public ButtonControl {
  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;
};

}  // namespace platform
