// The one print dialog of the program: it keeps the printer and the device
// mode from job to job.
#pragma once

#include "platform/print/print_dialog.h"

extern platform::PrintDialog GlobalPrintDialog;
