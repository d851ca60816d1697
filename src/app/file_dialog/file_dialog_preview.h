// The picture in the image file dialog's panel: the chosen file fitted
// into a white field with a black frame.
#pragma once

#include <string>

#include "platform/gfx/geometry.h"
#include "platform/image/kit.h"
#include "platform/ui/button.h"

class CPreview : public platform::ButtonWindow {
  public:
    CxImage m_image;      // empty until a file was read
    std::wstring m_path;  // the last path given to LoadImageFile

    // Remembers `path` and reads it when its extension (A-Z case ignored)
    // is gif, bmp, png, jpg or jpeg. True when a picture was read; else the
    // preview is left empty, so that it never shows an older file.
    // Repaints the control when it is in a window tree.
    bool LoadImageFile(const std::wstring& path);

    // Double-buffered: the frame, the white field and the picture.
    void DrawItem(const platform::DrawItemInfo& info) override;
    bool OnEraseBackground(platform::DeviceContext& dc) override;
};

// Where a picture of imageWidth x imageHeight lands in `field`: as large as
// fits both ways, its proportions kept, centred. Empty for an empty picture
// or field.
platform::Rect FitPreview(int imageWidth, int imageHeight, const platform::Rect& field);
