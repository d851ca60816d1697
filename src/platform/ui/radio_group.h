// What a dialog needs of a radio button, a standard one or one drawn by a
// class of its own, to treat its group as one Tab stop entered at the
// checked button and to move the check with the arrow keys. A group runs
// from a control marked as group start up to the next one among the
// parent's children.
#pragma once
#include <vector>

namespace platform {

class Window;

class RadioMember {
  public:
    virtual ~RadioMember() = default;
    // The button shows the check.
    virtual bool IsRadioChecked() const = 0;
    // Checks the button as a click on it does: by itself or through its
    // parent, which the click tells.
    virtual void ClickRadio() = 0;
};

// `w` as a radio button; nullptr when it is none.
RadioMember* AsRadio(Window* w);
// The radio buttons of the group that `member` belongs to, in child order.
std::vector<Window*> RadioGroupOf(Window& member);

}  // namespace platform
