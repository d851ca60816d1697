/*
 * Finds a window's radio group among its parent's children: the run of siblings between
 * group-start marks, kept to those that are radio members.
 */
#include "platform/ui/radio_group.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/window.h"

namespace platform {

RadioMember* AsRadio(Window* w) {
    return dynamic_cast<RadioMember*>(w);
}

std::vector<Window*> RadioGroupOf(Window& member) {
    Window* parent = member.Parent();
    if (!parent) {
        // A window without a parent is a group of one, or an empty group when it is no radio.
        return AsRadio(&member) ? std::vector<Window*>{&member} : std::vector<Window*>{};
    }
    const std::vector<Window*>& siblings = parent->Children();
    const size_t at = parent->IndexOfChild(member);
    size_t first = at;
    // Index 0 starts a group even without the mark.
    while (first > 0 && !siblings[first]->IsGroupStart()) {
        --first;
    }
    size_t end = at + 1;
    // The scan starts past the member, so its own mark never ends the group; with starts at 2 and
    // 5, member 3 gets children 2 to 4.
    while (end < siblings.size() && !siblings[end]->IsGroupStart()) {
        ++end;
    }
    std::vector<Window*> radios;
    std::copy_if(siblings.begin() + static_cast<std::ptrdiff_t>(first),
                 siblings.begin() + static_cast<std::ptrdiff_t>(end), std::back_inserter(radios),
                 [](Window* w) { return AsRadio(w) != nullptr; });
    return radios;
}

}  // namespace platform
