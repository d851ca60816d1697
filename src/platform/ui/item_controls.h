// The control a dialog makes for a template item of a standard kind, with
// the item's style; other kinds get a plain placeholder window.
#pragma once
#include <memory>

#include "platform/ui/dialog_template.h"
#include "platform/ui/window.h"

namespace platform {

std::unique_ptr<Window> MakeItemControl(const DialogItem& item);

}  // namespace platform
