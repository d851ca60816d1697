// One picture from the program's resources, fitted to the control, framed,
// on its own or its owner's background; in link mode a click opens an
// address and still reaches the owner.
#pragma once
#include <string>

#include "platform/gfx/color.h"
#include "platform/image/kit.h"
#include "platform/ui/button.h"

class CImageContainer : public platform::ButtonWindow {
  public:
    // By the resource image rule; false leaves the picture as it was.
    bool LoadResourceImage(const wchar_t* name);

    // Where the picture goes in a control of w x h: x0, y0 and c x d.
    platform::Rect PictureRect(int w, int h) const;

    void DrawItem(const platform::DrawItemInfo& info) override;
    bool OnSetCursor() override;
    void OnMouseDown(const platform::MouseEvent& e) override;
    void OnDoubleClick(const platform::MouseEvent& e) override;

    CxImage m_image;
    bool m_ownBkColor = false;
    COLORREF m_bkColor = 0x000000;
    int m_alignment = 16;  // 16 centred, else top-left
    int m_fitMode = 0;     // 0 own size, 1 m_percent, 2 aspect fit, 3 stretched
    int m_percent = 100;
    bool m_isLink = false;
    std::wstring m_url;
    bool m_frame = false;
};
