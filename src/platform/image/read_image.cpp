#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/native_path.h"
#include "platform/files/open_regular.h"
#include "platform/image/decoders.h"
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
    platform::ImageInput input(file.get());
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
    return image.Width();
}
int ImagePixelHeight(const CxImage& image) {
    return image.Height();
}
int ImageBitDepth(const CxImage& image) {
    return image.Depth();
}
