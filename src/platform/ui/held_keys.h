// The keys held down, by key code, so that a host can tell a key's own
// press from the display's repeats of it: those come as more presses
// without a release between.
#pragma once
#include <vector>

namespace platform {

class HeldKeys {
  public:
    // True when `code` was down already: this press is a repeat.
    bool Press(unsigned code);
    void Release(unsigned code);
    // The keyboard went to another window: the releases of what is held
    // now go there, and the next press of such a key is a new one.
    void Forget() { held_.clear(); }

  private:
    std::vector<unsigned> held_;
};

}  // namespace platform
