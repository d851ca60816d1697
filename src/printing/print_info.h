// What a print job or the preview tells the drawing code about itself.
#pragma once

#include "platform/gfx/geometry.h"

struct CPrintInfo {
    bool m_bPreview = false;    // drawing the print preview, not a printer page
    platform::Rect m_rectDraw;  // the printable area in device units
    int m_nCurPage = 1;
    int m_minPage = 1;
    int m_maxPage = 1;
};
