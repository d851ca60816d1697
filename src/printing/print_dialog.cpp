#include "printing/print_dialog.h"

CPrintDialog GlobalPrintDialog;

bool CPrintDialog::GetDefaults() {
    if (!m_printer) {
        std::optional<std::string> name = platform::DefaultPrinterName();
        if (!name)
            return false;
        m_printer = platform::LoadPrinter(*name);
        if (!m_printer)
            return false;
        m_devMode = platform::DeviceMode{};
    }
    return true;
}

platform::DeviceMode* CPrintDialog::GetDevMode() {
    return m_printer && m_devMode ? &*m_devMode : nullptr;
}

bool CPrintDialog::DoModal() {
    return run && run(*this) && m_printer && m_devMode;
}
