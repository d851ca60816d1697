// What printing tells the user. The window half of the main window may put
// its own in place (tests count the messages instead of showing them);
// without one the program's message box shows them.
#pragma once

#include <string>
#include <vector>

// The title over the names of a batch's pictures that did not print.
constexpr int kUnprintedPicturesText = 6009;

class PrintWindowHooks {
  public:
    virtual ~PrintWindowHooks() = default;
    // The modal message that a cover was moved into the printable area.
    virtual void ShowPrintAreaWarning() = 0;
    // The print preview could not start; `reason` says why.
    virtual void ReportPreviewFailure(const std::wstring& reason) = 0;
    // Pages of a batch failed; `paths` are their pictures, in list order.
    virtual void ReportUnprintedPictures(const std::vector<std::wstring>& paths) = 0;
    // A job's document could not be finished or handed to the printer, so
    // none of its pictures, `paths`, was printed; `reason` says why.
    virtual void ReportJobFailure(const std::vector<std::wstring>& paths,
                                  const std::wstring& reason) = 0;
};

// The program's message box for each.
class MessageBoxPrintHooks : public PrintWindowHooks {
  public:
    void ShowPrintAreaWarning() override;
    void ReportPreviewFailure(const std::wstring& reason) override;
    void ReportUnprintedPictures(const std::vector<std::wstring>& paths) override;
    void ReportJobFailure(const std::vector<std::wstring>& paths,
                          const std::wstring& reason) override;
};
