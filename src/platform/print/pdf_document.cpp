/*
 * Has Cairo write the PDF into an anonymous temporary draft through the Write callback, and
 * registers itself so that Add receives the streams of pictures drawn on the surface. Pages are
 * drawn, then ended with EndPage or dropped with ClearPage. Finish either hands the draft over as
 * the file or rewrites it through PlacePictures into a second temporary file. Write failures are
 * kept in writeFailed_ and writeErrno_, which make ok() false and supply the error text.
 */
#include "platform/print/pdf_document.h"

#include <cairo-pdf.h>

#include <cerrno>

#include "platform/print/pdf_pictures.h"

namespace platform {
namespace {

// The draft holds drawing and placeholders only; anything near this size
// is not a draft of ours.
constexpr long kMaxDraftBytes = 256L << 20;

// The size comes from seeking to the end; a negative size or one above 256 MiB is refused before
// anything is read.
bool ReadAll(std::FILE* file, std::string& out) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    if (size < 0 || size > kMaxDraftBytes || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    out.resize(static_cast<size_t>(size));
    return std::fread(out.data(), 1, out.size(), file) == out.size();
}

}  // namespace

PdfDocument::PdfDocument(double width, double height) {
    draft_ = std::tmpfile();
    if (!draft_) {
        error_ = "cannot make a temporary file for the printed pages";
        return;
    }
    surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::Write, this, width, height);
    // surface_ stays set even in an error state, so the destructor still destroys it.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        error_ = std::string("cannot start the printed pages: ") +
                 cairo_status_to_string(cairo_surface_status(surface_));
        return;
    }
    // Cairo writes PDF 1.5 and later with a cross-reference stream, which
    // the pictures could not be put into; 1.4 keeps the table, on every
    // Cairo, and has all the page needs.
    cairo_pdf_surface_restrict_to_version(surface_, CAIRO_PDF_VERSION_1_4);
    SetPageImageSink(surface_, this);
}

PdfDocument::~PdfDocument() {
    if (surface_)
        cairo_surface_destroy(surface_);
    if (draft_)
        std::fclose(draft_);
    if (file_)
        std::fclose(file_);
}

bool PdfDocument::ok() const {
    return draft_ && surface_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           !writeFailed_;
}

void PdfDocument::Add(std::uint64_t id, std::shared_ptr<const PageImageStream> stream) {
    if (stream)
        pictures_.emplace(id, std::move(stream));
}

cairo_status_t PdfDocument::Write(void* self, const unsigned char* data, unsigned int length) {
    auto* doc = static_cast<PdfDocument*>(self);
    // Only the first failure's errno is kept; returning a write error puts Cairo's surface into an
    // error state, which ok() also checks.
    if (std::fwrite(data, 1, length, doc->draft_) != length) {
        if (!doc->writeFailed_)
            doc->writeErrno_ = errno;
        doc->writeFailed_ = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool PdfDocument::EndPage() {
    if (!ok())
        return false;
    // ok() is checked again because showing the page writes to the draft, and that write can fail.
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
    if (!draft_ || !surface_)
        return false;
    cairo_surface_finish(surface_);
    bool done = ok();
    // Buffered bytes must reach the draft before it is handed over or read back.
    if (done && (std::fflush(draft_) != 0 || std::ferror(draft_))) {
        writeErrno_ = errno;
        done = false;
    }
    if (done && pictures_.empty()) {
        // file_ is still null here, so the swap makes the draft the file and leaves draft_ null.
        std::swap(file_, draft_);
    } else if (done) {
        done = PlacePictures();
    }
    // The file is rewound only after success, since file_ may be null on a failed path.
    done = done && std::fseek(file_, 0, SEEK_SET) == 0;
    // The text built from writeErrno_ is used only when no more specific message was set earlier.
    if (!done && error_.empty())
        error_ = UnwrittenPages(writeErrno_);
    return done;
}

bool PdfDocument::PlacePictures() {
    std::string d;
    if (!ReadAll(draft_, d)) {
        error_ = "cannot read the drawn pages back";
        return false;
    }
    file_ = std::tmpfile();
    if (!file_) {
        error_ = "cannot make a temporary file for the printed pages";
        return false;
    }
    if (!platform::PlacePictures(d, pictures_, file_, error_))
        return false;
    // The draft is closed only after success; on failure it stays open until the destructor closes
    // it.
    std::fclose(draft_);
    draft_ = nullptr;
    return true;
}

}  // namespace platform
