// What printing tells the user. The window half of the main window may put
// its own in place (tests count the messages instead of showing them);
// without one the program's message box shows them.
#pragma once

#include <string>

class PrintWindowHooks {
  public:
    virtual ~PrintWindowHooks() = default;
    // The modal message that a cover was moved into the printable area.
    virtual void ShowPrintAreaWarning() = 0;
    // The print preview could not start; `reason` says why.
    virtual void ReportPreviewFailure(const std::wstring& reason) = 0;
};

// The program's message box for both.
class MessageBoxPrintHooks : public PrintWindowHooks {
  public:
    void ShowPrintAreaWarning() override;
    void ReportPreviewFailure(const std::wstring& reason) override;
};
