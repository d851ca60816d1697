/*
 * Shows the chosen file in the file dialog's preview. The file's extension picks the image kit's
 * format, the file is read into m_image, and DrawItem fits the picture into a framed field with
 * FitPreview, painting on an off-screen buffer. Each load clears the old picture first, so a
 * failed read leaves the field empty.
 */
#include "app/file_dialog/file_dialog_preview.h"

#include "platform/gfx/device_context.h"
#include "platform/text/fold.h"

namespace {

constexpr COLORREF kFrame = 0x000000;
constexpr COLORREF kField = 0xFFFFFF;

// The kit's format for an extension of ours, or 0.
int FormatOfExtension(const std::wstring& path) {
    // The extension is the text after the last dot in the whole path. A dot only in a folder name,
    // as in "a.b/c", gives "b/c", which matches no extension and returns 0.
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos) {
        return 0;
    }
    const std::wstring extension = platform::FoldAZ(std::wstring_view(path).substr(dot + 1));
    if (extension == L"gif") {
        return 2;
    }
    if (extension == L"bmp") {
        return 1;
    }
    if (extension == L"png") {
        return 4;
    }
    if (extension == L"jpg" || extension == L"jpeg") {
        return 3;
    }
    return 0;
}

}  // namespace

platform::Rect FitPreview(int imageWidth, int imageHeight, const platform::Rect& field) {
    const int fieldWidth = field.width();
    const int fieldHeight = field.height();
    // A zero image side would divide by zero below, and an empty field leaves no room, so both
    // give an empty rect.
    if (imageWidth <= 0 || imageHeight <= 0 || fieldWidth <= 0 || fieldHeight <= 0) {
        return {};
    }
    int width = fieldWidth;
    int height = fieldHeight;
    // Whichever side meets the field first sets the scale.
    if (static_cast<long long>(imageWidth) * fieldHeight >=
        static_cast<long long>(imageHeight) * fieldWidth) {
        // When the picture is wider than the field, its width fills the field; otherwise its
        // height does. The scaled side is at least 1 pixel. Example: 400x200 into a 100x100 field
        // gives 40000 >= 20000, so height = 200/400*100 = 50, and the picture lands at left + 0,
        // top + 25.
        height = std::max(
            1, static_cast<int>(static_cast<double>(imageHeight) / imageWidth * fieldWidth));
    } else {
        width = std::max(
            1, static_cast<int>(static_cast<double>(imageWidth) / imageHeight * fieldHeight));
    }
    return platform::Rect::from_size(field.left + (fieldWidth - width) / 2,
                                     field.top + (fieldHeight - height) / 2, width, height);
}

bool CPreview::LoadImageFile(const std::wstring& path) {
    m_path = path;
    // The last file's picture goes first: never two pictures at once.
    ClearImage(m_image);
    const int format = path.empty() ? 0 : FormatOfExtension(path);
    // Short-circuits, so a file with an unknown extension is never read.
    const bool read = format != 0 && ReadImageFile(m_image, path, format);
    // Repaints even when the read failed, so the cleared field replaces the old picture on screen.
    Invalidate();
    return read;
}

void CPreview::DrawItem(const platform::DrawItemInfo& info) {
    const int width = info.rect.width();
    const int height = info.rect.height();
    if (width <= 0 || height <= 0) {
        return;
    }
    platform::DeviceContext memory = platform::DeviceContext::CreateMemory(width, height);
    if (!memory.ok()) {
        return;
    }
    const platform::Rect client{0, 0, width, height};
    // Whatever part of client lies outside field keeps the frame colour.
    const platform::Rect field = client.shrunken(1);
    memory.FillSolidRect(client, kFrame);
    memory.FillSolidRect(field, kField);
    if (ImageHasPixels(m_image)) {
        const platform::Rect place =
            FitPreview(ImagePixelWidth(m_image), ImagePixelHeight(m_image), field);
        if (!place.is_empty()) {
            PaintImageBlended(m_image, memory, place.left, place.top, place.width(), place.height(),
                              false);
        }
    }
    // The finished buffer is copied to the screen in one step, so the control is never seen half
    // painted.
    info.dc.BitBlt(info.rect.left, info.rect.top, width, height, memory, 0, 0);
}

bool CPreview::OnEraseBackground(platform::DeviceContext&) {
    // Reports the background as handled without painting anything; DrawItem covers the whole rect
    // itself.
    return true;
}
