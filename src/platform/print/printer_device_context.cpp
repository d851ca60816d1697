#include "platform/print/printer_device_context.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>

#include "platform/print/constraints.h"
#include "platform/print/cups_job.h"
#include "platform/text/codecs.h"

namespace platform {

#ifdef PLAKATO_TEST_HOOKS
namespace {
std::atomic<int> failing_page{0};
}  // namespace

void PrinterDeviceContext::FailPageForTests(int page) {
    failing_page = page;
}
#endif

PrinterDeviceContext::PrinterDeviceContext(Printer printer, DeviceMode mode)
    : printer_(std::move(printer)), mode_(std::move(mode)) {
    // The job never carries choices its printer forbids together (as far
    // as the printer's own defaults allow), and the page is drawn on the
    // paper it goes out with. The disc media outranks the paper: without it
    // the printer does not print on the disc at all.
    ResolveConflicts(printer_, mode_, mode_.mediaType == kMediaDiscTray ? "MediaType" : "PageSize");
    paper_ = JobPaper(printer_, mode_);
    // The page is a PDF, so its dots need not be the printer's own shape:
    // square dots of the horizontal resolution keep one scale for both axes.
    Resolution r = JobResolution(printer_, mode_);
    r.y = r.x;
    caps_ = PageCaps(paper_, r);
}

PrinterDeviceContext::~PrinterDeviceContext() {
    if (state_ == State::Open || state_ == State::InPage)
        AbortDoc();
}

int PrinterDeviceContext::StartDoc(std::wstring_view jobName) {
    if (state_ != State::Idle) {
        error_ = "a document is already open";
        return 0;
    }
    jobName_ = ToUtf8(jobName);
    document_ = std::make_unique<PdfDocument>(paper_.width, paper_.length);
    if (!document_->ok()) {
        error_ = document_->error();
        document_.reset();
        return 0;
    }
    state_ = State::Open;
    return 1;
}

int PrinterDeviceContext::StartPage() {
    if (state_ != State::Open || !document_->ok()) {
        error_ = "no document is open for a new page";
        return 0;
    }
    page_.emplace(document_->surface(), 72.0 / caps_.dpiX);
    page_->OffsetOrigin(caps_.offsetX, caps_.offsetY);
    ClipToImageableArea();
    state_ = State::InPage;
    ++pagesStarted_;
    return 1;
}

void PrinterDeviceContext::ClipToImageableArea() {
    cairo_t* cr = page_->cairo();
    if (!cr)
        return;
    // The paper's own imageable area, not the whole dots of the caps: the
    // picture ends where the printer's margins begin. Without antialiasing
    // Cairo would round the clip to whole points of the PDF.
    const double dot = caps_.dpiX / 72.0;  // page dots are square
    const double left = paper_.left * dot - caps_.offsetX;
    const double top = (paper_.length - paper_.top) * dot - caps_.offsetY;
    const double right = paper_.right * dot - caps_.offsetX;
    const double bottom = (paper_.length - paper_.bottom) * dot - caps_.offsetY;
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_new_path(cr);
    cairo_rectangle(cr, left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    cairo_clip(cr);
    cairo_set_antialias(cr, antialias);
}

int PrinterDeviceContext::EndPage() {
    if (state_ != State::InPage) {
        error_ = "no page is open";
        return 0;
    }
#ifdef PLAKATO_TEST_HOOKS
    if (pagesStarted_ == failing_page) {
        DropPage();
        error_ = "the page failed as the test asked";
        return 0;
    }
#endif
    page_.reset();  // its drawing is complete before the page is shown
    state_ = State::Open;
    if (!document_->EndPage()) {
        error_ = document_->error();
        return 0;
    }
    return 1;
}

int PrinterDeviceContext::DropPage() {
    if (state_ != State::InPage) {
        error_ = "no page is open";
        return 0;
    }
    page_.reset();
    state_ = State::Open;
    if (!document_->ClearPage()) {
        error_ = document_->error();
        return 0;
    }
    return 1;
}

int PrinterDeviceContext::EndDoc() {
    if (state_ == State::InPage && EndPage() <= 0) {
        AbortDoc();
        return 0;
    }
    if (state_ != State::Open) {
        error_ = "no document is open";
        return 0;
    }
    state_ = State::Ended;
    std::unique_ptr<PdfDocument> document = std::move(document_);
    if (!document->Finish()) {
        error_ = document->error();
        return 0;
    }
    if (document->pages() == 0)
        return 1;
    jobId_ = SubmitPdfJob(printer_.name, jobName_, document->file(), JobOptions(printer_, mode_),
                          &error_);
    return jobId_;
}

int PrinterDeviceContext::AbortDoc() {
    if (state_ != State::Open && state_ != State::InPage) {
        error_ = "no document is open";
        return 0;
    }
    page_.reset();
    document_.reset();
    state_ = State::Ended;
    return 1;
}

}  // namespace platform
