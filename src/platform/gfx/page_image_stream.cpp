/*
 * Compresses page pictures into Flate streams kept in temporary files and returns them as
 * PageImageStream objects that a document copies out later. Each pixel row is run through a PNG
 * predictor, giving a filter byte then the predicted row, and is deflated by rows::RowCompressor
 * into a file from std::tmpfile. Finish wraps that file, its byte count and the image dictionary
 * entries into a CompressedStream, which then owns the file. RGB rows use Paeth through
 * RgbRowCompressor, whose State keeps the previous row; palette rows use filter 0 and an indexed
 * colour space. The file also ties a sink to a Cairo surface and builds the placeholder token and
 * JPEG header that name a picture.
 */
#include "platform/gfx/page_image_stream.h"

#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// The sink is found among the surface's user data by this object's address, so SetPageImageSink
// and PageImageSinkOf must both pass this same key.
const cairo_user_data_key_t kSinkKey{};

// The fastest level keeps a large picture's compression within a fraction
// of the time the page takes at all; the predictors win most of the size.
constexpr int kLevel = 1;
// Size of the deflate output buffer and the largest read that Write makes.
constexpr std::size_t kPiece = 256 * 1024;

// Gives two uppercase hex digits, for example 0xA5 gives "A5", for the palette lookup string.
std::string Hex(std::uint8_t v) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[v >> 4], digits[v & 15]};
}

// A Flate stream of ours in a temporary file.
class CompressedStream final : public PageImageStream {
  public:
    CompressedStream(std::FILE* file, std::uint64_t length, int width, int height,
                     std::string entries)
        : file_(file),
          length_(length),
          width_(width),
          height_(height),
          entries_(std::move(entries)) {}
    ~CompressedStream() override { std::fclose(file_); }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::string Entries() const override { return entries_; }
    std::uint64_t Length() const override { return length_; }
    // pread reads at an explicit offset, so the FILE's own position is never used. A length of 600
    // KiB is read as 256, 256 and 88 KiB. A short read continues from where it stopped; a read of
    // zero or an error, or `out` returning false, ends with false.
    bool Write(const Out& out) const override {
        std::vector<std::uint8_t> piece(kPiece);
        const int fd = fileno(file_);
        std::uint64_t at = 0;
        while (at < length_) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, length_ - at));
            const ssize_t got = pread(fd, piece.data(), want, static_cast<off_t>(at));
            if (got <= 0 || !out(piece.data(), static_cast<std::size_t>(got)))
                return false;
            at += static_cast<std::uint64_t>(got);
        }
        return true;
    }

  private:
    std::FILE* file_;
    std::uint64_t length_;
    int width_;
    int height_;
    std::string entries_;
};

}  // namespace

// Named, not anonymous: RgbRowCompressor::State holds one, and a unity
// build would otherwise warn of a member of no linkage.
namespace rows {

// Deflates predicted rows into a temporary file.
class RowCompressor {
  public:
    // ok_ needs both the file and a working deflate state. started_ records that deflateEnd is
    // still owed, even after Finish has given the file away.
    RowCompressor() {
        file_ = std::tmpfile();
        ok_ = file_ && deflateInit(&z_, kLevel) == Z_OK;
        started_ = ok_;
        out_.resize(kPiece);
    }
    ~RowCompressor() {
        if (started_)
            deflateEnd(&z_);
        if (file_)
            std::fclose(file_);
    }

    bool Add(const std::uint8_t* data, std::size_t size) { return Run(data, size, Z_NO_FLUSH); }
    // The stream, or null when anything failed.
    std::shared_ptr<const PageImageStream> Finish(int width, int height, std::string entries) {
        // fflush is needed because Write reads through the descriptor with pread, which does not
        // see bytes still in stdio's buffer. Clearing file_ afterwards keeps the destructor from
        // closing a file the stream now owns.
        if (!Run(nullptr, 0, Z_FINISH) || std::fflush(file_) != 0 || std::ferror(file_))
            return nullptr;
        auto stream =
            std::make_shared<CompressedStream>(file_, length_, width, height, std::move(entries));
        file_ = nullptr;
        return stream;
    }

  private:
    // Each pass gives deflate the whole output buffer again and appends whatever it produced to
    // the file. With Z_FINISH the loop ends only at Z_STREAM_END. Otherwise it ends once all input
    // is taken and the buffer was not filled, since a full buffer may mean more output is waiting.
    // Only Z_STREAM_ERROR counts as failure.
    bool Run(const std::uint8_t* data, std::size_t size, int flush) {
        if (!ok_)
            return false;
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        for (;;) {
            z_.next_out = out_.data();
            z_.avail_out = static_cast<uInt>(out_.size());
            const int status = deflate(&z_, flush);
            if (status == Z_STREAM_ERROR) {
                ok_ = false;
                return false;
            }
            const std::size_t made = out_.size() - z_.avail_out;
            if (made > 0 && std::fwrite(out_.data(), 1, made, file_) != made) {
                ok_ = false;
                return false;
            }
            length_ += made;
            if (flush == Z_FINISH ? status == Z_STREAM_END : z_.avail_in == 0 && z_.avail_out != 0)
                return true;
        }
    }

    z_stream z_{};
    std::FILE* file_ = nullptr;
    bool ok_ = false;
    bool started_ = false;
    // Total compressed bytes written so far; this becomes the stream's Length().
    std::uint64_t length_ = 0;
    std::vector<std::uint8_t> out_;
};

}  // namespace rows

namespace {

// PNG's Paeth predictor over one row of `bytes` bytes, `bpp` bytes a pixel.
void Paeth(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, int bpp,
           std::uint8_t* out) {
    // a is the byte to the left, b the byte above and c the byte above-left. The first bpp bytes
    // have no left pixel, so a and c count as 0. For example, a=10, b=20, c=15 gives p=15, pa=5,
    // pb=5, pc=0, so the prediction is 15. Ties prefer a, then b. The difference wraps modulo 256.
    for (std::size_t i = 0; i < bytes; ++i) {
        const int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
        const int b = above[i];
        const int c = i >= static_cast<std::size_t>(bpp) ? above[i - bpp] : 0;
        const int p = a + b - c;
        const int pa = std::abs(p - a);
        const int pb = std::abs(p - b);
        const int pc = std::abs(p - c);
        const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        out[i] = static_cast<std::uint8_t>(row[i] - predicted);
    }
}

// Predictor 15 tells the reader that every row begins with its own PNG filter byte. Colors,
// BitsPerComponent and Columns must match the rows as they were compressed.
std::string PredictorParms(int colors, int bits, int columns) {
    return " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + std::to_string(colors) +
           " /BitsPerComponent " + std::to_string(bits) + " /Columns " + std::to_string(columns) +
           " >>";
}

}  // namespace

// A null destroy function means the surface never frees the sink; the caller keeps ownership.
void SetPageImageSink(cairo_surface_t* page, PageImageSink* sink) {
    cairo_surface_set_user_data(page, &kSinkKey, sink, nullptr);
}

// Null when the context has no Cairo context or when no sink was set on its target surface.
PageImageSink* PageImageSinkOf(const DeviceContext& dc) {
    cairo_t* cr = dc.cairo();
    if (!cr)
        return nullptr;
    return static_cast<PageImageSink*>(
        cairo_surface_get_user_data(cairo_get_target(cr), &kSinkKey));
}

// Only the low 48 bits of `id` are used, written as 12 lowercase hex digits with zero padding;
// with the fixed prefix this fills kPlaceholderTokenLength.
std::string PlaceholderToken(std::uint64_t id) {
    char text[kPlaceholderTokenLength + 1];
    std::snprintf(text, sizeof text, "plakato-picture-%012" PRIx64,
                  static_cast<std::uint64_t>(id & 0xFFFFFFFFFFFFu));
    return text;
}

// A comment segment's length counts its two length bytes plus the token, so 28 + 2 = 30. The SOF0
// header describes one 8-bit component (id 1, sampling 0x11, table 0), with height then width
// stored big-endian in 16 bits each. The image ends with EOI and carries no scan data.
std::string PlaceholderJpeg(std::uint64_t id, int width, int height) {
    const std::string token = PlaceholderToken(id);
    std::string j = "\xFF\xD8";
    // A comment naming the picture, then a frame header giving its size.
    j += "\xFF\xFE";
    j += static_cast<char>(0);
    j += static_cast<char>(token.size() + 2);
    j += token;
    const char frame[] = {'\xFF',
                          '\xC0',
                          0,
                          11,
                          8,
                          static_cast<char>(height >> 8),
                          static_cast<char>(height & 0xFF),
                          static_cast<char>(width >> 8),
                          static_cast<char>(width & 0xFF),
                          1,
                          1,
                          0x11,
                          0};
    j.append(frame, sizeof frame);
    j += "\xFF\xD9";
    return j;
}

// Starts at 1, so 0 is never handed out. Relaxed ordering is enough because only uniqueness
// matters.
std::uint64_t NewPictureId() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::shared_ptr<const PageImageStream> CompressPixels(const PixelBlock& block) {
    const int bpp = block.bits_per_pixel;
    if (!block.rows || block.width <= 0 || block.height <= 0 || block.alpha)
        return nullptr;
    if (bpp == 24) {
        if (block.transparent)
            return nullptr;
        // BGR rows are swapped pixel by pixel into RGB order, because DeviceRGB expects red first.
        const bool bgr = block.order == PixelBlock::Order::Bgr;
        RgbRowCompressor z(block.width, block.height);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(block.width) * 3);
        for (int y = 0; y < block.height; ++y) {
            const std::uint8_t* from = block.rows + static_cast<std::ptrdiff_t>(y) * block.stride;
            if (!bgr) {
                std::memcpy(rgb.data(), from, rgb.size());
            } else {
                for (std::size_t x = 0; x < rgb.size(); x += 3) {
                    rgb[x] = from[x + 2];
                    rgb[x + 1] = from[x + 1];
                    rgb[x + 2] = from[x];
                }
            }
            if (!z.Add(rgb.data()))
                return nullptr;
        }
        return z.Finish();
    }
    if (bpp != 1 && bpp != 4 && bpp != 8)
        return nullptr;
    // Every index the rows can hold has its colour: missing entries are black.
    const int entries = 1 << bpp;
    std::string lookup;
    std::string mask;
    int firstKey = -1;
    int lastKey = -1;
    // Lookup lists all 2^bpp entries, six hex digits each, so that every index a row can hold has
    // a colour.
    for (int i = 0; i < entries; ++i) {
        const COLORREF c = i < static_cast<int>(block.palette.size()) ? block.palette[i] : 0;
        lookup += Hex(RedOf(c)) + Hex(GreenOf(c)) + Hex(BlueOf(c));
        // If the key matches indices 3 and 4, the mask is [3 4]; if it matches 3 and 5, the run is
        // broken and the picture gets no stream.
        if (block.transparent && c == *block.transparent) {
            // A colour key masks one run of indices only.
            if (lastKey >= 0 && lastKey != i - 1)
                return nullptr;
            if (firstKey < 0)
                firstKey = i;
            lastKey = i;
        }
    }
    if (firstKey >= 0)
        mask = " /Mask [" + std::to_string(firstKey) + " " + std::to_string(lastKey) + "]";
    rows::RowCompressor z;
    // Packed bytes per row; for example, a width of 10 at 4 bits gives (40 + 7) / 8 = 5. Any
    // stride padding beyond this is left out.
    const std::size_t bytes = (static_cast<std::size_t>(block.width) * bpp + 7) / 8;
    const std::uint8_t none = 0;
    for (int y = 0; y < block.height; ++y) {
        const std::uint8_t* row = block.rows + static_cast<std::ptrdiff_t>(y) * block.stride;
        // Filter byte 0 (none) comes before each row, as Predictor 15 requires.
        if (!z.Add(&none, 1) || !z.Add(row, bytes))
            return nullptr;
    }
    return z.Finish(block.width, block.height,
                    "/ColorSpace [/Indexed /DeviceRGB " + std::to_string(entries - 1) + " <" +
                        lookup + ">] /BitsPerComponent " + std::to_string(bpp) + mask +
                        PredictorParms(1, bpp, block.width));
}

struct RgbRowCompressor::State {
    int width = 0;
    int height = 0;
    int added = 0;
    std::size_t bytes = 0;
    std::vector<std::uint8_t> above;
    std::vector<std::uint8_t> out;  // the filter byte, then the predicted row
    rows::RowCompressor z;
    bool ok = true;
};

// If the size is not positive, or the buffers cannot be allocated, ok stays false, so every Add
// and Finish fails.
RgbRowCompressor::RgbRowCompressor(int width, int height) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.width = width;
    s.height = height;
    s.ok = width > 0 && height > 0;
    if (!s.ok)
        return;
    s.bytes = static_cast<std::size_t>(width) * 3;
    try {
        // The row above starts as zeros, so the first row is predicted against a zero row, as the
        // decoder assumes.
        s.above.assign(s.bytes, 0);
        s.out.resize(s.bytes + 1);
    } catch (const std::bad_alloc&) {
        s.ok = false;
        return;
    }
    s.out[0] = 4;  // Paeth: photographs and gradients shrink most with it
}

RgbRowCompressor::~RgbRowCompressor() = default;

// Predicting needs the original bytes of the row above, so the raw row, not the predicted one, is
// copied into `above` after it is compressed. A row beyond `height` turns the compressor off for
// good.
bool RgbRowCompressor::Add(const std::uint8_t* rgb) {
    State& s = *state_;
    if (!s.ok || s.added >= s.height)
        return s.ok = false;
    Paeth(rgb, s.above.data(), s.bytes, 3, s.out.data() + 1);
    s.ok = s.z.Add(s.out.data(), s.bytes + 1);
    std::memcpy(s.above.data(), rgb, s.bytes);
    ++s.added;
    return s.ok;
}

// Yields a stream only after exactly `height` rows have been added without error.
std::shared_ptr<const PageImageStream> RgbRowCompressor::Finish() {
    State& s = *state_;
    if (!s.ok || s.added != s.height)
        return nullptr;
    return s.z.Finish(s.width, s.height,
                      "/ColorSpace /DeviceRGB /BitsPerComponent 8" + PredictorParms(3, 8, s.width));
}

}  // namespace platform
