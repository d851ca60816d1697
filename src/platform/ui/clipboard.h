// Pictures from the desktop's clipboard. Programs on other systems put a
// packed device-independent bitmap there; Linux programs seldom do, so any
// picture the desktop can give is taken as well.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/image/image.h"

namespace platform {

// What the clipboard held that can become a picture.
struct ClipboardPicture {
    std::vector<uint8_t> packedDib;  // header, colours, rows; empty when none was offered
    Image pixels;                    // any other picture, when no packed bitmap was offered
};

class ClipboardSource {
  public:
    virtual ~ClipboardSource() = default;
    // Nothing when the clipboard cannot be read or holds no picture.
    virtual std::optional<ClipboardPicture> ReadPicture() = 0;
};

// Tests put their own clipboard in place; nullptr gives the desktop's back.
void SetClipboardSource(ClipboardSource* source);

// Takes the clipboard's picture into `image`, a packed bitmap first. False,
// `image` as it was, when there is none or it does not decode.
bool PasteClipboardPicture(Image& image);

}  // namespace platform
