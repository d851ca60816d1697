// The thumbnails of the batch dialog's slots.
#pragma once

#include <memory>
#include <string>

#include "config/options.h"

// The longer side of a thumbnail, in pixels.
constexpr int kThumbnailSide = 166;

// The thumbnail of the image file `path`: the picture scaled (nearest pixel)
// so that its longer side is 166 pixels, the aspect kept and no side below
// one pixel, and turned when the full picture has the shape of a landscape
// cover and OptAutoRotate is on. A file that does not load gives an empty
// thumbnail of size 0 x 0.
std::unique_ptr<BatchThumbnail> MakeBatchThumbnail(const std::wstring& path);

// The template for a batch image, from the full picture's shape; -1 for an
// empty template list.
int BatchTemplateFor(const BatchThumbnail& thumbnail);
