// What the owner-drawn controls share: hover tracking with the hand cursor,
// the resource image rule and the double-buffered paint.
#pragma once
#include <functional>
#include <string_view>

#include "platform/gfx/device_context.h"
#include "platform/image/kit.h"
#include "platform/ui/button.h"
#include "platform/ui/window.h"

// Set-cursor request: the hand cursor, the hover look, handled.
bool HoverOnSetCursor(platform::Window& control, bool& hover);
// A first move starts tracking with the capture; the first move outside
// ends it and gives the capture back.
void HoverOnMouseMove(platform::Window& control, const platform::MouseEvent& e, bool& hover,
                      bool& tracking);
// Whoever takes the capture ends the hover look too, so that it does not
// stay on when a press, a pop-up or a dialog takes the mouse.
void HoverOnCaptureLost(platform::Window& control, bool& hover, bool& tracking);

// An owner-drawn button with that hover tracking: the push button, the
// tile, the check box, the radio button and the combo box.
class HoverButton : public platform::ButtonWindow {
  public:
    bool OnSetCursor() override;
    void OnMouseMove(const platform::MouseEvent& e) override;
    void OnCaptureLost() override;

    bool m_hover = false;
    bool m_tracking = false;
};

// A repeat of Space or Enter from a key held down. A control whose click
// flips or chooses a state takes only the first press of a key.
bool IsRepeatedClickKey(const platform::KeyEvent& e);

// Names beginning exactly "IDP" load the "PNG" resource, "IDJ" the "JPG"
// one; any other name (null included) loads nothing and leaves the picture.
bool LoadResourceImage(CxImage& image, const wchar_t* name);

// Draws into a memory context of w x h and copies it to `target` at (0, 0)
// in one transfer.
void PaintDoubleBuffered(platform::DeviceContext& target, int width, int height,
                         const std::function<void(platform::DeviceContext&)>& draw);
