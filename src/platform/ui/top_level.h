// What the layer keeps for a top-level window.
#pragma once
#include "platform/gfx/geometry.h"
#include "platform/ui/window.h"

namespace platform {

struct Window::TopLevelData {
    Host* host = nullptr;
    Rect dirty;  // top-level client coordinates; empty when clean
    void* hostData = nullptr;
};

}  // namespace platform
