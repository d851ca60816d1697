#include "platform/print/pdf_document.h"

#include <cairo-pdf.h>

namespace platform {

PdfDocument::PdfDocument(double width, double height) {
    file_ = std::tmpfile();
    if (!file_) {
        error_ = "cannot make a temporary file for the printed pages";
        return;
    }
    surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::Write, this, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        error_ = std::string("cannot start the printed pages: ") +
                 cairo_status_to_string(cairo_surface_status(surface_));
}

PdfDocument::~PdfDocument() {
    if (surface_)
        cairo_surface_destroy(surface_);
    if (file_)
        std::fclose(file_);
}

bool PdfDocument::ok() const {
    return file_ && surface_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           !writeFailed_;
}

cairo_status_t PdfDocument::Write(void* self, const unsigned char* data, unsigned int length) {
    auto* doc = static_cast<PdfDocument*>(self);
    if (std::fwrite(data, 1, length, doc->file_) != length) {
        doc->writeFailed_ = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool PdfDocument::EndPage() {
    if (!ok())
        return false;
    cairo_surface_show_page(surface_);
    ++pages_;
    return ok();
}

bool PdfDocument::ClearPage() {
    if (!ok())
        return false;
    // An unclipped clear empties the page's recording: no blank or white
    // page is left behind.
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    return ok();
}

bool PdfDocument::Finish() {
    if (!file_ || !surface_)
        return false;
    cairo_surface_finish(surface_);
    bool done = ok() && std::fflush(file_) == 0 && !std::ferror(file_) &&
                std::fseek(file_, 0, SEEK_SET) == 0;
    if (!done && error_.empty())
        error_ = "cannot write the printed pages (is the disk full?)";
    return done;
}

}  // namespace platform
