// The one print dialog of the program: it keeps the printer and the device
// mode from job to job. The dialog itself is run through `run`, which the
// user interface sets (GTK's print dialog) and tests replace.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/print/device_mode.h"
#include "platform/print/printer.h"

class CPrintDialog {
  public:
    // Fills the printer and an empty device mode from the default printer
    // while the dialog holds none; afterwards leaves them as they are. False
    // when there is no printer.
    bool GetDefaults();
    // The device mode to change before the dialog runs; null without printer.
    platform::DeviceMode* GetDevMode();
    // True for OK. Without `run` the dialog cannot be shown: false.
    bool DoModal();

    std::optional<platform::Printer> m_printer;
    std::optional<platform::DeviceMode> m_devMode;
    std::function<bool(CPrintDialog&)> run;
};

extern CPrintDialog GlobalPrintDialog;
