/*
 * Keeps a radio button's checked state and draws its picture without a display. A click takes the
 * group from RadioGroup, turns every other member off, turns this one on and then tells the
 * parent. The group helpers read and set the group's value as an index into that same list.
 */
#include "platform/ui/radio_button.h"

#include <algorithm>

#include "platform/gfx/device_context.h"

namespace platform {

// Only a real change writes the widget and repaints, so setting the same state twice does nothing.
void RadioButton::SetCheck(bool checked) {
    if (checked != checked_) {
        checked_ = checked;
        SyncNative();
        Invalidate();
    }
}

void RadioButton::Click() {
    for (RadioButton* radio : RadioGroup(*this)) {
        if (radio != this) {
            radio->SetCheck(false);
        }
    }
    // The check is set before the notification, so a parent that reads the group's value in its
    // answer already sees the new one.
    SetCheck(true);
    ButtonControl::Click();
}

void RadioButton::PaintModel(DeviceContext& dc) {
    Rect all = ClientRect();
    // The dot is at most 13 pixels and shrinks with a shorter control; a height of 20 gives side
    // 13 and top (20 - 13) / 2 = 3.
    int side = std::min(13, all.height());
    Rect dot = Rect::from_size(0, (all.height() - side) / 2, side, side);
    dc.SelectPen(Pen::Solid(0x333333));
    dc.SelectBrush(Brush::Solid(checked_ ? 0x333333 : 0xFFFFFF));
    dc.Ellipse(dot.left, dot.top, dot.right, dot.bottom);
    Rect caption{dot.right + 4, 0, all.right, all.bottom};
    PaintCaption(dc, caption, kTextVCenter | kTextSingleLine);
}

std::vector<RadioButton*> RadioGroup(Window& first) {
    std::vector<RadioButton*> radios;
    for (Window* w : RadioGroupOf(first)) {
        if (auto* radio = dynamic_cast<RadioButton*>(w)) {
            radios.push_back(radio);
        }
    }
    return radios;
}

int GetRadioGroupValue(Window& first) {
    std::vector<RadioButton*> radios = RadioGroup(first);
    auto on = std::find_if(radios.begin(), radios.end(), [](auto* r) { return r->IsChecked(); });
    // With buttons off, on, off the result is 1; when code left two on, the first of them counts.
    return on == radios.end() ? -1 : static_cast<int>(on - radios.begin());
}

void SetRadioGroupValue(Window& first, int value) {
    std::vector<RadioButton*> radios = RadioGroup(first);
    for (size_t i = 0; i < radios.size(); ++i) {
        // A value of -1, or any index past the end, turns every button off.
        radios[i]->SetCheck(static_cast<int>(i) == value);
    }
}

}  // namespace platform
