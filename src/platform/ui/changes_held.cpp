/*
 * Counts the live ChangesHeld guards in one counter; Active is true while any guard exists, so
 * guards nest.
 */
#include "platform/ui/changes_held.h"

namespace platform {
namespace {

int held = 0;

}  // namespace

ChangesHeld::ChangesHeld() {
    ++held;
}
ChangesHeld::~ChangesHeld() {
    --held;
}
bool ChangesHeld::Active() {
    return held > 0;
}

}  // namespace platform
