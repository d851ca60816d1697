#include "platform/print/pdf_document.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cinttypes>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// The draft holds drawing and placeholders only; anything near this size
// is not a draft of ours.
constexpr long kMaxDraftBytes = 256L << 20;

bool ReadAll(std::FILE* file, std::string& out) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    if (size < 0 || size > kMaxDraftBytes || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    out.resize(static_cast<size_t>(size));
    return std::fread(out.data(), 1, out.size(), file) == out.size();
}

bool ParseNumber(std::string_view text, uint64_t& value) {
    if (text.empty() || text.size() > 18)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// One placeholder's picture object: the dictionary and stream of
// [begin, end) of the draft are replaced.
struct Replacement {
    size_t begin = 0;
    size_t end = 0;
    std::string head;  // the new dictionary and "stream"
    const PageImageStream* stream = nullptr;
    int64_t Delta() const {
        return static_cast<int64_t>(head.size() + stream->Length() + 10) -
               static_cast<int64_t>(end - begin);
    }
};

}  // namespace

PdfDocument::PdfDocument(double width, double height) {
    draft_ = std::tmpfile();
    if (!draft_) {
        error_ = "cannot make a temporary file for the printed pages";
        return;
    }
    surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::Write, this, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        error_ = std::string("cannot start the printed pages: ") +
                 cairo_status_to_string(cairo_surface_status(surface_));
        return;
    }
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
    if (std::fwrite(data, 1, length, doc->draft_) != length) {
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
    if (!draft_ || !surface_)
        return false;
    cairo_surface_finish(surface_);
    bool done = ok() && std::fflush(draft_) == 0 && !std::ferror(draft_);
    if (done && pictures_.empty()) {
        std::swap(file_, draft_);
    } else if (done) {
        done = PlacePictures();
    }
    done = done && std::fseek(file_, 0, SEEK_SET) == 0;
    if (!done && error_.empty())
        error_ = "cannot write the printed pages (is the disk full?)";
    return done;
}

// Copies the draft into the final file with each placeholder's object
// replaced by its picture, then writes the cross-reference table again with
// the objects' new places. Cairo writes a classic table: "xref", "0 N", N
// entries of 20 bytes, the trailer, "startxref".
bool PdfDocument::PlacePictures() {
    std::string d;
    if (!ReadAll(draft_, d)) {
        error_ = "cannot read the drawn pages back";
        return false;
    }
    auto broken = [this](const char* what) {
        error_ = std::string("the drawn pages are not as expected: ") + what;
        return false;
    };

    const size_t start = d.rfind("startxref");
    if (start == std::string::npos)
        return broken("no startxref");
    uint64_t xref = 0;
    const size_t numberAt = start + 10;
    const size_t numberEnd = d.find('\n', numberAt);
    if (numberEnd == std::string::npos ||
        !ParseNumber(std::string_view(d).substr(numberAt, numberEnd - numberAt), xref) ||
        xref >= start || d.compare(xref, 5, "xref\n") != 0)
        return broken("no cross-reference table");
    size_t at = static_cast<size_t>(xref) + 5;
    const size_t lineEnd = d.find('\n', at);
    if (lineEnd == std::string::npos || d.compare(at, 2, "0 ") != 0)
        return broken("no cross-reference section");
    uint64_t count = 0;
    if (!ParseNumber(std::string_view(d).substr(at + 2, lineEnd - at - 2), count) ||
        lineEnd + 1 + count * 20 > start)
        return broken("a cross-reference section of a wrong size");
    const size_t entries = lineEnd + 1;
    const size_t trailer = entries + static_cast<size_t>(count) * 20;

    std::vector<Replacement> replacements;
    for (const auto& [id, stream] : pictures_) {
        const std::string token = PlaceholderToken(id);
        const size_t pos = d.find(token);
        if (pos == std::string::npos)
            continue;  // drawn nowhere that lasted (clipped away)
        const size_t streamWord = d.rfind(">>\nstream\n", pos);
        const size_t object = d.rfind(" obj\n", streamWord);
        const size_t end = d.find("\nendstream", pos);
        if (streamWord == std::string::npos || object == std::string::npos ||
            end == std::string::npos || end > xref)
            return broken("a picture's placeholder");
        Replacement r;
        r.begin = object + 5;
        r.end = end + 10;
        const std::string_view dict(d.data() + r.begin, streamWord + 2 - r.begin);
        if (dict.find("/Subtype /Image") == std::string_view::npos ||
            dict.find("/Filter /DCTDecode") == std::string_view::npos)
            return broken("a picture's placeholder dictionary");
        r.stream = stream.get();
        r.head = "<< /Type /XObject\n   /Subtype /Image\n   /Width " +
                 std::to_string(stream->Width()) + "\n   /Height " +
                 std::to_string(stream->Height()) + "\n";
        if (dict.find("/Interpolate true") != std::string_view::npos)
            r.head += "   /Interpolate true\n";
        r.head += "   " + stream->Entries() + "\n   /Length " + std::to_string(stream->Length()) +
                  "\n>>\nstream\n";
        replacements.push_back(std::move(r));
    }
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < replacements.size(); ++i)
        if (replacements[i].begin < replacements[i - 1].end)
            return broken("overlapping placeholders");

    // Where a place of the draft lies in the final file.
    auto moved = [&replacements](uint64_t old) {
        int64_t shift = 0;
        for (const Replacement& r : replacements)
            if (r.end <= old)
                shift += r.Delta();
        return static_cast<uint64_t>(static_cast<int64_t>(old) + shift);
    };

    file_ = std::tmpfile();
    if (!file_) {
        error_ = "cannot make a temporary file for the printed pages";
        return false;
    }
    uint64_t written = 0;
    auto put = [this, &written](const void* data, size_t size) {
        written += size;
        return std::fwrite(data, 1, size, file_) == size;
    };
    size_t copied = 0;
    for (const Replacement& r : replacements) {
        if (!put(d.data() + copied, r.begin - copied) || !put(r.head.data(), r.head.size()))
            return false;
        const uint64_t before = written;
        if (!r.stream->Write(
                [&put](const uint8_t* data, size_t size) { return put(data, size); })) {
            error_ = "a picture could not be read again as it was when it was opened";
            return false;
        }
        if (written - before != r.stream->Length())
            return broken("a picture's length");
        if (!put("\nendstream", 10))
            return false;
        copied = r.end;
    }
    if (!put(d.data() + copied, entries - copied))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        const size_t e = entries + static_cast<size_t>(i) * 20;
        uint64_t offset = 0;
        if (!ParseNumber(std::string_view(d).substr(e, 10), offset))
            return broken("a cross-reference entry");
        const bool inUse = d[e + 17] == 'n';
        char line[21];
        std::snprintf(line, sizeof line, "%010" PRIu64 "%.8s", inUse ? moved(offset) : offset,
                      d.data() + e + 10);
        line[18] = d[e + 18];
        line[19] = d[e + 19];
        if (!put(line, 20))
            return false;
    }
    const std::string tail = d.substr(trailer, start - trailer) + "startxref\n" +
                             std::to_string(moved(xref)) + "\n%%EOF\n";
    if (!put(tail.data(), tail.size()) || std::fflush(file_) != 0 || std::ferror(file_))
        return false;
    std::fclose(draft_);
    draft_ = nullptr;
    return true;
}

}  // namespace platform
