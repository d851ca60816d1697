#include "printing/print_messages.h"

#include "config/language_table.h"
#include "controls/message_box.h"

void MessageBoxPrintHooks::ShowPrintAreaWarning() {
    std::wstring title = GetText(4004);
    std::wstring message = GetText(4005);
    CModernUIMessageBox box;
    box.SetTexts(title.c_str(), message.c_str());
    box.SetType(0);
    box.DoModal();
}

void MessageBoxPrintHooks::ReportPreviewFailure(const std::wstring& reason) {
    CModernUIMessageBox box;
    box.SetTexts(L"The print preview cannot be shown.", reason.c_str());
    box.SetType(0);
    box.DoModal();
}
