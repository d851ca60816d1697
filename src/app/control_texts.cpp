/*
 * Looks up each table entry's control among the window's children and sets its text by id from the
 * language table.
 */
#include "app/control_texts.h"

#include "config/language_table.h"
#include "platform/ui/window.h"

void SetControlTexts(platform::Window& window, std::span<const ControlText> texts) {
    for (const ControlText& t : texts) {
        if (platform::Window* control = window.Child(t.controlId)) {
            SetWindowTextById(*control, t.textId);
        }
    }
}
