// The table by which a window gives its controls their texts in the
// current language.
#pragma once

#include <span>

namespace platform {
class Window;
}

// A control of a window and the id of its text in the language table.
struct ControlText {
    int textId;
    int controlId;
};

// SetWindowTextById for each control of `window` the table names, in the
// table's order (the first control of an id supplies a missing English
// text); a control the window does not have is passed over.
void SetControlTexts(platform::Window& window, std::span<const ControlText> texts);
