/*
 * Loads an image file and shrinks it to a thumbnail whose longer side is 166 pixels, then turns it
 * when auto-rotation applies. It records the full picture's size, turned the same way, so that
 * BatchTemplateFor picks a template from the full shape rather than from the rounded thumbnail.
 */
#include "app/dialogs/batch_thumbnail.h"

#include <algorithm>

#include "templates/image_helpers.h"

std::unique_ptr<BatchThumbnail> MakeBatchThumbnail(const std::wstring& path) {
    auto thumbnail = std::make_unique<BatchThumbnail>();
    const int type = GetImageType(path);
    CxImage& image = thumbnail->image;
    if (type == IMAGE_TYPE_UNKNOWN || !ReadImageFile(image, path, type)) {
        return thumbnail;
    }
    const int w = ImagePixelWidth(image);
    const int h = ImagePixelHeight(image);
    // For example, 1000 x 500 gives an aspect of 2, so the height becomes 166 / 2 = 83 and the
    // width stays 166. A 300 x 600 picture gives 0.5, so the width becomes 83.
    const double aspect = static_cast<double>(w) / static_cast<double>(h);
    int thumbWidth = kThumbnailSide;
    int thumbHeight = kThumbnailSide;
    if (w > h) {
        thumbHeight = static_cast<int>(kThumbnailSide / aspect);
    } else {
        thumbWidth = static_cast<int>(aspect * kThumbnailSide);
    }
    ScaleImage(image, std::max(thumbWidth, 1), std::max(thumbHeight, 1), 1);

    // The turn is decided by the full picture, as the print decides it:
    // the rounded thumbnail may have another shape.
    const bool turn = OptAutoRotate != 0 && IsAutoRotateShape(w, h);
    if (turn) {
        TurnImage(image, 90.0);
    }
    // The sides are swapped along with the turn, so the recorded shape matches the turned
    // thumbnail.
    thumbnail->fullWidth = turn ? h : w;
    thumbnail->fullHeight = turn ? w : h;
    return thumbnail;
}

int BatchTemplateFor(const BatchThumbnail& thumbnail) {
    return AutoDetectTemplateForShape(thumbnail.fullWidth, thumbnail.fullHeight);
}
