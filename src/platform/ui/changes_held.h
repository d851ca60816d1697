// While one lives, no standard control tells its parent of a change: the
// owner is writing its own values into its controls, and its change
// handlers are for the user's input only.
#pragma once

namespace platform {

class ChangesHeld {
  public:
    ChangesHeld();
    ~ChangesHeld();
    ChangesHeld(const ChangesHeld&) = delete;
    ChangesHeld& operator=(const ChangesHeld&) = delete;

    static bool Active();
};

// The name the edit field's callers know it by.
using EditChangesHeld = ChangesHeld;

}  // namespace platform
