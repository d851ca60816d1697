// A print job on one printer: each page is a PDF page of the physical paper,
// addressed in printer dots with the origin at the printable area's corner
// and clipped to the paper's imageable area, to a fraction of a dot. EndDoc
// hands the document to CUPS as one job; AbortDoc (or destruction before
// EndDoc) sends nothing.
//
// The StartDoc ... AbortDoc results follow the convention the printing code
// expects: above zero is success, zero or less failure.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/device_context.h"
#include "platform/print/choice_map.h"
#include "platform/print/device_caps.h"
#include "platform/print/device_mode.h"
#include "platform/print/pdf_document.h"
#include "platform/print/printer.h"

namespace platform {

class PrinterDeviceContext {
  public:
    // The job prints on the paper and at the resolution `mode` asks for,
    // where the printer has them, else on the printer's defaults. Choices
    // of `mode` that the printer's constraints forbid together are first
    // resolved (constraints.h); mode() gives what the job goes out with.
    PrinterDeviceContext(Printer printer, DeviceMode mode);
    PrinterDeviceContext(const PrinterDeviceContext&) = delete;
    PrinterDeviceContext& operator=(const PrinterDeviceContext&) = delete;
    ~PrinterDeviceContext();

    const Printer& printer() const { return printer_; }
    const DeviceMode& mode() const { return mode_; }
    const DeviceCaps& caps() const { return caps_; }
    const Paper& paper() const { return paper_; }
    int GetDeviceCaps(DeviceCap cap) const { return caps_.Get(cap); }

    int StartDoc(std::wstring_view jobName);
    int StartPage();
    // The page being drawn, between StartPage and EndPage; nullptr otherwise.
    DeviceContext* page() { return page_ ? &*page_ : nullptr; }
    int EndPage();
    // Ends the page being drawn without putting it in the document: a page
    // whose drawing failed is left out, and the job goes on.
    int DropPage();
    // Gives the CUPS job id. A document without pages sends no job.
    int EndDoc();
    int AbortDoc();

#ifdef PLAKATO_TEST_HOOKS
    // From now on, page `page` of every job (counted from 1 by StartPage)
    // fails at EndPage and is left out; 0 fails none.
    static void FailPageForTests(int page);
#endif

    int jobId() const {
        return jobId_;
    }
    // Why the last failing call failed.
    const std::string& error() const {
        return error_;
    }

  private:
    enum class State { Idle, Open, InPage, Ended };

    void ClipToImageableArea();

    Printer printer_;
    DeviceMode mode_;
    Paper paper_;
    DeviceCaps caps_;
    std::string jobName_;
    std::unique_ptr<PdfDocument> document_;
    std::optional<DeviceContext> page_;
    State state_ = State::Idle;
    int jobId_ = 0;
    int pagesStarted_ = 0;
    std::string error_;
};

}  // namespace platform
