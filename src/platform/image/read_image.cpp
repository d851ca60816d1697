#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/native_path.h"
#include "platform/files/open_regular.h"
#include "platform/image/decoders.h"
#include "platform/image/file_stream.h"
#include "platform/image/image_resources.h"
#include "platform/image/kit.h"

namespace {

const platform::ImageResourceSource* g_resources = nullptr;

platform::EncodedOrientation LieOf(int orientation);

// Decodes beside the old picture and swaps only on success, so a failed
// load leaves the image as it was. A JPEG's rows stay as coded: its EXIF
// orientation turns the picture as shown, not the rows. A PNG's image data,
// when its stream was read whole, goes to `pngStream`.
bool LoadInto(CxImage& image, platform::ImageInput& input, int format,
              std::vector<platform::InputChunk>* pngStream = nullptr) {
    CxImage loaded;
    int orientation = 1;
    if (!platform::DecodeImage(input, format, loaded, &orientation, pngStream)) {
        return false;
    }
    if (format == platform::kImageJpeg)
        loaded.SetOrientation(LieOf(orientation));
    image.Swap(loaded);
    return true;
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

// A picture read from a file keeps where its own bytes lie there.
void KeepEncoded(CxImage& loaded, std::shared_ptr<const platform::PageImageStream> stream,
                 bool anySize) {
    if (!stream)
        return;
    auto encoded = std::make_shared<platform::EncodedPicture>();
    encoded->stream = std::move(stream);
    encoded->anySize = anySize;
    encoded->width = loaded.Width();
    encoded->height = loaded.Height();
    // Numbered with every other picture a page may hold: a page stores
    // pictures of one id once.
    encoded->id = platform::NewPictureId();
    loaded.SetEncoded(std::move(encoded));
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
    // The file as it is decoded: its bytes go into a page only while it
    // stays so.
    platform::FileIdentity opened;
    const bool identified = platform::IdentityOf(fileno(file.get()), opened);
    platform::ImageInput input(file.get());
    CxImage loaded;
    std::vector<platform::InputChunk> pngStream;
    if (!LoadInto(loaded, input, format, &pngStream))
        return false;
#ifdef PLAKATO_TEST_HOOKS
    platform::DecodedFileHookForTests(*native);
#endif
    // The file's own bytes print the picture where a page can take them.
    if (identified && format == platform::kImageJpeg)
        KeepEncoded(loaded, platform::JpegFileOf(file.get(), *native, opened, loaded), true);
    if (identified && format == platform::kImagePng)
        KeepEncoded(loaded,
                    platform::PngRowsOf(file.get(), *native, opened, loaded, std::move(pngStream)),
                    false);
    image.Swap(loaded);
    return true;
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
