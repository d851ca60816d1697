// A static text: its caption (the window text), left-aligned, broken at
// words. It takes no input.
#pragma once
#include "platform/ui/standard_control.h"

namespace platform {

class StaticText : public StandardControl {
  protected:
    void PaintModel(DeviceContext& dc) override;
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;
};

}  // namespace platform
