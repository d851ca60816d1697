// Dialog template 102: the main window and the first place of each control.
#pragma once

#include "platform/ui/dialog_template.h"

const platform::DialogTemplate& MainDialogTemplate();
