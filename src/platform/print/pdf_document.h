// A PDF document of printer pages. Cairo draws the pages into a draft in an
// anonymous temporary file; the pictures on them are placeholders that the
// document fills in from their streams when it is finished
// (page_image_stream.h), so that a page of a large picture is never held in
// memory and a picture's bytes are copied, not drawn and compressed again.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/gfx/page_image_stream.h"
#include "platform/print/pdf_pictures.h"

namespace platform {

class PdfDocument final : public PageImageSink {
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
    // Completes the file: the draft with every picture put in its place.
    // False when anything could not be read or written. The file then reads
    // from its start. Touches nothing but the document and its pictures'
    // streams, so it may run on a worker thread.
    bool Finish();
    std::FILE* file() const { return file_; }
    const std::string& error() const { return error_; }

    void Add(std::uint64_t id, std::shared_ptr<const PageImageStream> stream) override;

  private:
    static cairo_status_t Write(void* self, const unsigned char* data, unsigned int length);
    bool PlacePictures();

    std::FILE* draft_ = nullptr;
    std::FILE* file_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int pages_ = 0;
    bool writeFailed_ = false;
    int writeErrno_ = 0;  // why the first write failed, where the system said
    PagePictures pictures_;
    std::string error_;
};

}  // namespace platform
