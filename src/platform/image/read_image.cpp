#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/native_path.h"
#include "platform/files/open_regular.h"
#include "platform/image/decoders.h"
#include "platform/image/exif_orientation.h"
#include "platform/image/image_resources.h"
#include "platform/image/kit.h"

namespace {

const platform::ImageResourceSource* g_resources = nullptr;

// Decodes beside the old picture and swaps only on success, so a failed
// load leaves the image as it was.
bool LoadInto(CxImage& image, platform::ImageInput& input, int format) {
    CxImage loaded;
    if (!platform::DecodeImage(input, format, loaded)) {
        return false;
    }
    image.Swap(loaded);
    return true;
}

// The number of colour components of the JPEG's frame when a page may carry
// it as it is, else 0. Pages take 8-bit Huffman-coded frames (baseline,
// extended, progressive) of grey or colour; CMYK is left out, because a
// page's reader takes it as plain ink while Adobe writes it inverted.
int PassableComponents(const std::vector<uint8_t>& b) {
    size_t i = 2;  // after the start-of-image marker
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF)
            return 0;
        const uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        const size_t length = (size_t{b[i + 2]} << 8) | b[i + 3];
        if (length < 2)
            return 0;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (marker > 0xC2 || length < 8 || i + 9 >= b.size() || b[i + 4] != 8)
                return 0;
            const int components = b[i + 9];
            return components == 1 || components == 3 ? components : 0;
        }
        if (marker == 0xDA)  // a scan before any frame
            return 0;
        i += 2 + length;
    }
    return 0;
}

// The EXIF orientation (1 to 8) the reader applied, as the mirror and the
// turns that take the coded picture to the decoded one.
platform::EncodedOrientation LieOf(int orientation) {
    switch (orientation) {
        case 2:
            return {true, 0};
        case 3:
            return {false, 2};
        case 4:
            return {true, 2};
        case 5:
            return {true, 3};
        case 6:
            return {false, 1};
        case 7:
            return {true, 1};
        case 8:
            return {false, 3};
        default:
            return {};
    }
}

// The whole file, its bytes counted in `memory`; null when it is larger
// than a kept JPEG may be or there is no room for it.
std::shared_ptr<platform::EncodedPicture> ReadJpegBytes(std::FILE* file,
                                                        platform::DecodeMemory& memory) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<uint64_t>(status.st_size) > platform::kMaxKeptJpegBytes) {
        return nullptr;
    }
    const auto size = static_cast<size_t>(status.st_size);
    if (!memory.Take(size)) {
        return nullptr;
    }
    std::shared_ptr<platform::EncodedPicture> encoded;
    try {
        encoded = std::make_shared<platform::EncodedPicture>();
        // Read in one call into a block of the exact size: growing a vector
        // as the bytes come would copy them and fault in pages twice.
        encoded->bytes.resize(size);
        if (std::fread(encoded->bytes.data(), 1, size, file) != size) {
            memory.Give(size);
            return nullptr;
        }
        // A file that grew since it was measured: take the rest too.
        uint8_t chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            if (encoded->bytes.size() + n > platform::kMaxKeptJpegBytes || !memory.Take(n)) {
                memory.Give(encoded->bytes.size());
                return nullptr;
            }
            encoded->bytes.insert(encoded->bytes.end(), chunk, chunk + n);
        }
    } catch (const std::bad_alloc&) {
        memory.Give(encoded ? encoded->bytes.size() : size);
        return nullptr;
    }
    if (std::ferror(file)) {
        memory.Give(encoded->bytes.size());
        return nullptr;
    }
    static std::atomic<uint64_t> last{0};
    encoded->id = last.fetch_add(1, std::memory_order_relaxed) + 1;
    return encoded;
}

// Decodes the kept bytes within `memory`, which already counts them.
bool DecodeKept(std::shared_ptr<platform::EncodedPicture> encoded, CxImage& out,
                platform::DecodeMemory& memory) {
    platform::ImageInput bytes(encoded->bytes);
    CxImage loaded;
    if (!platform::DecodeImage(bytes, platform::kImageJpeg, loaded, memory)) {
        return false;
    }
    if (PassableComponents(encoded->bytes) != 0) {
        const platform::EncodedOrientation lie = LieOf(platform::JpegOrientation(encoded->bytes));
        const bool across = lie.turns % 2 != 0;
        encoded->width = across ? loaded.Height() : loaded.Width();
        encoded->height = across ? loaded.Width() : loaded.Height();
        loaded.SetEncoded(std::move(encoded), lie);
    }
    out.Swap(loaded);
    return true;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

namespace platform {

void SetImageResourceSource(const ImageResourceSource* source) {
    g_resources = source;
}

bool ReadImageFrom(std::FILE* file, int format, Image& out, DecodeMemory& memory) {
    if (format == kImageJpeg) {
        // Whatever the decoder counts is freed again when it returns.
        const uint64_t before = memory.InUse();
        if (std::shared_ptr<EncodedPicture> encoded = ReadJpegBytes(file, memory)) {
            if (DecodeKept(std::move(encoded), out, memory)) {
                return true;
            }
            if (!memory.Refused()) {
                return false;
            }
            // The picture and its file together do not fit: the file goes
            // and the picture is decoded as it is read. A picture too
            // large even alone is refused again after its header.
            memory.Give(memory.InUse() - before);
        }
        if (std::fseek(file, 0, SEEK_SET) != 0) {
            return false;
        }
    }
    ImageInput input(file);
    Image loaded;
    if (!DecodeImage(input, format, loaded, memory)) {
        return false;
    }
    out.Swap(loaded);
    return true;
}

}  // namespace platform

bool ReadImageFile(CxImage& image, const std::wstring& path, int format) {
    if (format < platform::kImageBmp || format > platform::kImagePng) {
        return false;
    }
    const std::optional<std::string> native = platform::NativePath(path);
    if (!native) {
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(platform::OpenRegularFile(*native));
    if (!file) {
        return false;
    }
    platform::DecodeMemory memory;
    return platform::ReadImageFrom(file.get(), format, image, memory);
}

bool ReadImageResource(CxImage& image, std::wstring_view name, std::wstring_view type, int format) {
    if (!g_resources) {
        return false;
    }
    const auto bytes = g_resources->FindImageResource(name, type);
    if (!bytes) {
        return false;
    }
    platform::ImageInput input(*bytes);
    return LoadInto(image, input, format);
}

bool ImageFromPackedDib(CxImage& image, const void* data, size_t size) {
    if (!data) {
        return false;
    }
    CxImage loaded;
    if (!platform::DecodePackedDib({static_cast<const uint8_t*>(data), size}, loaded)) {
        return false;
    }
    image.Swap(loaded);
    return true;
}

void ClearImage(CxImage& image) {
    image.Clear();
}
bool ImageHasPixels(const CxImage& image) {
    return image.HasPixels();
}
int ImagePixelWidth(const CxImage& image) {
    return image.Width();
}
int ImagePixelHeight(const CxImage& image) {
    return image.Height();
}
int ImageBitDepth(const CxImage& image) {
    return image.Depth();
}
