/*
 * Press records each code once and reports a repeat when it is already held; Release removes it.
 */
#include "platform/ui/held_keys.h"

#include <algorithm>

namespace platform {

bool HeldKeys::Press(unsigned code) {
    if (std::find(held_.begin(), held_.end(), code) != held_.end()) {
        return true;
    }
    held_.push_back(code);
    return false;
}

void HeldKeys::Release(unsigned code) {
    std::erase(held_, code);
}

}  // namespace platform
