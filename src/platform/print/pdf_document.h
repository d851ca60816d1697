// A PDF document of printer pages, written to an anonymous temporary file as
// it is drawn, so that a page of a large picture is never held in memory
// twice.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>

namespace platform {

class PdfDocument {
  public:
    // Pages of `width` x `height` points. Not ok() when no temporary file
    // can be made.
    PdfDocument(double width, double height);
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;
    ~PdfDocument();

    bool ok() const;
    // Draw the current page here; it ends with EndPage.
    cairo_surface_t* surface() const { return surface_; }
    bool EndPage();
    // Clears what was drawn on the current page, which stays open for the
    // next page's drawing; nothing of it reaches the document.
    bool ClearPage();
    int pages() const { return pages_; }
    // Completes the file; false when anything could not be written. The
    // file then reads from its start.
    bool Finish();
    std::FILE* file() const { return file_; }
    const std::string& error() const { return error_; }

  private:
    static cairo_status_t Write(void* self, const unsigned char* data, unsigned int length);

    std::FILE* file_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int pages_ = 0;
    bool writeFailed_ = false;
    std::string error_;
};

}  // namespace platform
