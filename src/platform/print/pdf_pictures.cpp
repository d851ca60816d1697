#include "platform/print/pdf_pictures.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {
namespace {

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

// True when `at` starts an object ("N G obj") whose dictionary, before its
// stream, says it is a cross-reference stream.
bool IsCrossReferenceStream(std::string_view d, size_t at) {
    const size_t obj = d.find(" obj", at);
    if (obj == std::string_view::npos || obj - at > 24)
        return false;
    for (char c : d.substr(at, obj - at))
        if ((c < '0' || c > '9') && c != ' ')
            return false;
    const size_t stream = d.find("stream", obj);
    const std::string_view dict =
        d.substr(obj, stream == std::string_view::npos ? 0 : stream - obj);
    return dict.find("/XRef") != std::string_view::npos;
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

// A cross-reference entry's place has ten digits.
constexpr uint64_t kMaxTableOffset = 9'999'999'999;

// Appends to `table` the 20-byte entry of an object at `offset`, `rest`
// being the entry's last 10 bytes (" GGGGG n\r\n" and the like). False for
// an offset of more than ten digits.
bool AddTableEntry(uint64_t offset, std::string_view rest, std::string& table) {
    if (offset > kMaxTableOffset)
        return false;
    char digits[11];
    std::snprintf(digits, sizeof digits, "%010" PRIu64, offset);
    table.append(digits, 10);
    table.append(rest);
    return true;
}

}  // namespace

// Cairo's classic table: "xref", "0 N", N entries of 20 bytes, the
// trailer, "startxref".
bool PlacePictures(const std::string& d, const PagePictures& pictures, std::FILE* out,
                   std::string& error) {
    auto broken = [&error](const char* what) {
        error = std::string("the drawn pages are not as expected: ") + what;
        return false;
    };
    int writeErrno = 0;
    auto unwritten = [&error, &writeErrno] {
        error = UnwrittenPages(writeErrno);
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
        xref >= start)
        return broken("no cross-reference table");
    if (d.compare(xref, 5, "xref\n") != 0) {
        // PDF 1.5 packs the table into a compressed stream, which would
        // have to be unpacked and written anew; our drafts are PDF 1.4.
        if (IsCrossReferenceStream(d, static_cast<size_t>(xref)))
            return broken("a cross-reference stream in place of a table (a PDF 1.5 draft)");
        return broken("no cross-reference table");
    }
    size_t at = static_cast<size_t>(xref) + 5;
    const size_t lineEnd = d.find('\n', at);
    if (lineEnd == std::string::npos || d.compare(at, 2, "0 ") != 0)
        return broken("no cross-reference section");
    uint64_t count = 0;
    // Divided, not multiplied: a count of 18 digits times 20 wraps.
    if (!ParseNumber(std::string_view(d).substr(at + 2, lineEnd - at - 2), count) ||
        lineEnd >= start || count > (start - lineEnd - 1) / 20)
        return broken("a cross-reference section of a wrong size");
    const size_t entries = lineEnd + 1;
    const size_t trailer = entries + static_cast<size_t>(count) * 20;

    // Whether the table lists an object in use at `at`.
    auto listed = [&d, entries, trailer](size_t at) {
        for (size_t e = entries; e < trailer; e += 20) {
            uint64_t offset = 0;
            if (d[e + 17] == 'n' && ParseNumber(std::string_view(d).substr(e, 10), offset) &&
                offset == at)
                return true;
        }
        return false;
    };
    // A placeholder is the whole stream of an object the table lists. The
    // pixels of a picture Cairo wrote itself may hold the same bytes, and
    // are passed over: the table lists no object there, or they lie after
    // the start of the stream that holds them.
    auto placeholderAt = [&](const std::string& stream) {
        const std::string bytes = ">>\nstream\n" + stream + "\nendstream";
        for (size_t at = d.find(bytes); at != std::string::npos && at < xref;
             at = d.find(bytes, at + 1)) {
            const size_t object = d.rfind(" obj\n", at);
            if (object == std::string::npos)
                break;
            const size_t line = d.rfind('\n', object);
            const size_t head = line == std::string::npos ? 0 : line + 1;
            if (listed(head) && d.find(">>\nstream\n", head) == at)
                return at;
        }
        return std::string::npos;
    };

    std::vector<Replacement> replacements;
    for (const auto& [id, stream] : pictures) {
        const size_t streamWord =
            placeholderAt(PlaceholderJpeg(id, stream->Width(), stream->Height()));
        if (streamWord == std::string::npos) {
            if (d.find(PlaceholderToken(id)) == std::string::npos)
                continue;  // drawn nowhere that lasted (clipped away)
            return broken("a picture's placeholder");
        }
        const size_t object = d.rfind(" obj\n", streamWord);
        const size_t end = d.find("\nendstream", streamWord + 10);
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

    // The table as it will be written, before anything is: its entries have
    // ten digits for an object's place, so a document whose places pass
    // them cannot be written whole.
    std::string table;
    table.reserve(static_cast<size_t>(count) * 20);
    for (uint64_t i = 0; i < count; ++i) {
        const size_t e = entries + static_cast<size_t>(i) * 20;
        uint64_t offset = 0;
        if (!ParseNumber(std::string_view(d).substr(e, 10), offset))
            return broken("a cross-reference entry");
        const bool inUse = d[e + 17] == 'n';
        if (!AddTableEntry(inUse ? moved(offset) : offset, std::string_view(d).substr(e + 10, 10),
                           table)) {
            error =
                "the printed pages would pass the 10 GB that a PDF's cross-reference table "
                "can address";
            return false;
        }
    }

    uint64_t written = 0;
    auto put = [out, &written, &writeErrno](const void* data, size_t size) {
        written += size;
        if (std::fwrite(data, 1, size, out) == size)
            return true;
        writeErrno = errno;
        return false;
    };
    size_t copied = 0;
    for (const Replacement& r : replacements) {
        if (!put(d.data() + copied, r.begin - copied) || !put(r.head.data(), r.head.size()))
            return unwritten();
        const uint64_t before = written;
        bool refused = false;
        if (!r.stream->Write([&](const uint8_t* data, size_t size) {
                refused = !put(data, size);
                return !refused;
            })) {
            if (refused)
                return unwritten();
            error = "a picture could not be read again as it was when it was opened";
            return false;
        }
        if (written - before != r.stream->Length())
            return broken("a picture's length");
        if (!put("\nendstream", 10))
            return unwritten();
        copied = r.end;
    }
    if (!put(d.data() + copied, entries - copied) || !put(table.data(), table.size()))
        return unwritten();
    const std::string tail = d.substr(trailer, start - trailer) + "startxref\n" +
                             std::to_string(moved(xref)) + "\n%%EOF\n";
    if (!put(tail.data(), tail.size()))
        return unwritten();
    if (std::fflush(out) != 0 || std::ferror(out)) {
        writeErrno = errno;
        return unwritten();
    }
    return true;
}

std::string UnwrittenPages(int errnum) {
    if (errnum == 0)
        return "cannot write the printed pages (is the disk full?)";
    char buffer[256];
    return std::string("cannot write the printed pages: ") +
           strerror_r(errnum, buffer, sizeof buffer);
}

}  // namespace platform
