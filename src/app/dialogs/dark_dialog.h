// What the program's dark dialogs share (settings, second image, batch
// printing, About): the background they erase to and answer when a control
// asks for it, and the close button at their top right.
#pragma once

#include <optional>

#include "controls/modern_ui_button.h"
#include "platform/gfx/color.h"
#include "platform/ui/dialog.h"

class CVEdit;

// The close button's fill under the pointer in most dark dialogs; the
// settings dialog keeps its fill and shows the hover only by its icon.
constexpr COLORREF kCloseHoverColor = 0x303030;

class CDarkDialog : public platform::Dialog {
  public:
    using platform::Dialog::Dialog;

    // The whole client area in the dark background (the layer paints into
    // the window's back buffer, so nothing flickers).
    bool OnEraseBackground(platform::DeviceContext& dc) override;
    // Controls that take their background from the dialog get the same.
    std::optional<uint32_t> OnBackgroundBrush(platform::Window& from) override;
};

// The close icons on the dark background, `hoverColor` under the pointer;
// repainted.
void SetUpCloseButton(CModernUIButton& button, COLORREF hoverColor = kCloseHoverColor);

// An edit field on the dark background: dark text on light grey, greyer
// while it is read-only.
void SetUpDarkEdit(CVEdit& edit);
