// Dialog template 137: the About dialog.
#pragma once

#include "platform/ui/dialog_template.h"

const platform::DialogTemplate& AboutDialogTemplate();
