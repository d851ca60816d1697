#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/native_path.h"
#include "platform/files/open_regular.h"
#include "platform/image/decoders.h"
#include "platform/image/image_resources.h"
#include "platform/image/kit.h"
#include "platform/image/png_rows.h"

namespace {

const platform::ImageResourceSource* g_resources = nullptr;

platform::EncodedOrientation LieOf(int orientation);

// Decodes beside the old picture and swaps only on success, so a failed
// load leaves the image as it was. A JPEG's rows stay as coded: its EXIF
// orientation turns the picture as shown, not the rows.
bool LoadInto(CxImage& image, platform::ImageInput& input, int format) {
    CxImage loaded;
    int orientation = 1;
    if (!platform::DecodeImage(input, format, loaded, &orientation)) {
        return false;
    }
    if (format == platform::kImageJpeg)
        loaded.SetOrientation(LieOf(orientation));
    image.Swap(loaded);
    return true;
}

// A JPEG file is read whole, decoded from those bytes and kept with the
// picture, so that what prints is exactly what was decoded. Larger files
// are decoded as they are read and keep nothing.
constexpr size_t kMaxKeptJpegBytes = 64u << 20;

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

// The EXIF orientation (1 to 8), as the mirror and the turns that take the
// coded picture to the one shown.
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

std::shared_ptr<platform::EncodedPicture> ReadJpegBytes(std::FILE* file) {
    auto encoded = std::make_shared<platform::EncodedPicture>();
    platform::ImageInput input(file);
    if (!input.ReadAll(encoded->bytes, kMaxKeptJpegBytes))
        return nullptr;
    static std::atomic<uint64_t> last{0};
    encoded->id = last.fetch_add(1, std::memory_order_relaxed) + 1;
    return encoded;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

namespace platform {

void SetImageResourceSource(const ImageResourceSource* source) {
    g_resources = source;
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
    if (format == platform::kImageJpeg) {
        if (std::shared_ptr<platform::EncodedPicture> encoded = ReadJpegBytes(file.get())) {
            platform::ImageInput bytes(encoded->bytes);
            CxImage loaded;
            int orientation = 1;
            if (!platform::DecodeImage(bytes, format, loaded, &orientation))
                return false;
            loaded.SetOrientation(LieOf(orientation));
            if (PassableComponents(encoded->bytes) != 0) {
                encoded->width = loaded.Width();
                encoded->height = loaded.Height();
                loaded.SetEncoded(std::move(encoded));
            }
            image.Swap(loaded);
            return true;
        }
        if (std::fseek(file.get(), 0, SEEK_SET) != 0)
            return false;
    }
    platform::ImageInput input(file.get());
    if (format == platform::kImagePng) {
        CxImage loaded;
        if (!platform::DecodeImage(input, format, loaded))
            return false;
        // The file's own rows print the picture where a page can take them.
        if (auto rows = platform::PngRowsOf(file.get(), *native, loaded)) {
            auto encoded = std::make_shared<platform::EncodedPicture>();
            encoded->width = loaded.Width();
            encoded->height = loaded.Height();
            static std::atomic<uint64_t> last{0};
            encoded->id = (last.fetch_add(1, std::memory_order_relaxed) + 1) | (uint64_t{1} << 40);
            encoded->rows = std::move(rows);
            loaded.SetEncoded(std::move(encoded));
        }
        image.Swap(loaded);
        return true;
    }
    return LoadInto(image, input, format);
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
    return image.ShownWidth();
}
int ImagePixelHeight(const CxImage& image) {
    return image.ShownHeight();
}
int ImageBitDepth(const CxImage& image) {
    return image.Depth();
}
