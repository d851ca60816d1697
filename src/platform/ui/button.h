// The owner-drawn button: the pressing of every button of the layer
// (PressableButton), drawn by subclasses in DrawItem.
#pragma once
#include "platform/ui/pressable_button.h"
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

class ButtonWindow : public PressableButton<Window> {
  public:
    unsigned GetState() const;
    virtual void DrawItem(const DrawItemInfo& info);

    void OnPaint(DeviceContext& dc) override;
    void OnFocusIn() override;
    void OnFocusOut() override;
};

}  // namespace platform
