/*
 * Classifies cover image files by extension and fits images to templates by shape. AutoRotateImage
 * and AutoDetectTemplate read the image's pixel size and pass it to the shape functions, which
 * compare its height-to-width ratio, the latter against the AutoDetect templates of the shared
 * TemplateList.
 */
#include "templates/image_helpers.h"

#include <cmath>

#include "platform/text/fold.h"
#include "templates/cover_template.h"

int GetImageType(std::wstring_view path) {
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring_view::npos) {
        return IMAGE_TYPE_UNKNOWN;
    }
    // Only A-Z is folded, so "photo.JPEG" gives "jpeg" and IMAGE_TYPE_JPG; a path ending in its
    // last dot gives an empty extension and UNKNOWN.
    std::wstring extension = platform::FoldAZ(path.substr(dot + 1));
    if (extension == L"gif")
        return IMAGE_TYPE_GIF;
    if (extension == L"bmp")
        return IMAGE_TYPE_BMP;
    if (extension == L"png")
        return IMAGE_TYPE_PNG;
    if (extension == L"jpg" || extension == L"jpeg")
        return IMAGE_TYPE_JPG;
    return IMAGE_TYPE_UNKNOWN;
}

std::wstring GetFileNamePart(std::wstring_view path) {
    size_t slash = path.rfind(L'/');
    if (slash == std::wstring_view::npos) {
        return std::wstring();
    }
    return std::wstring(path.substr(slash + 1));
}

bool IsAutoRotateShape(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0) {
        return false;
    }
    // Example: 1000 wide by 550 high gives 0.55, within 0.05 of 0.55, so the image turns.
    double r = static_cast<double>(pixelHeight) / static_cast<double>(pixelWidth);
    return std::fabs(r - 0.673) < 0.05 || std::fabs(r - 0.55) < 0.05 || std::fabs(r - 0.5) < 0.05;
}

void AutoRotateImage(CxImage& image) {
    if (IsAutoRotateShape(ImagePixelWidth(image), ImagePixelHeight(image))) {
        TurnImage(image, 90.0);
    }
}

int AutoDetectTemplate(const CxImage& image) {
    return AutoDetectTemplateForShape(ImagePixelWidth(image), ImagePixelHeight(image));
}

int AutoDetectTemplateForShape(int pixelWidth, int pixelHeight) {
    const std::vector<CoverTemplate>& templates = TemplateList.m_templates;
    if (templates.empty()) {
        return -1;
    }
    if (pixelWidth <= 0) {
        return 0;
    }
    double r = static_cast<double>(pixelHeight) / static_cast<double>(pixelWidth);
    // best keeps the signed difference but is compared by size, and 1000 is far above any real
    // gap, so the first usable template always takes the first round. Example: r 0.5 against
    // ratios 0.98 and 0.52 picks the second.
    double best = 1000;
    int result = 0;
    for (size_t i = 0; i < templates.size(); ++i) {
        const CoverTemplate& t = templates[i];
        // A template without a width has no shape to compare.
        if (!t.AutoDetect || t.Width <= 0) {
            continue;
        }
        double d = t.Height / t.Width - r;
        if (std::fabs(d) < std::fabs(best)) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    return result;
}
