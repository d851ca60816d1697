// The on-screen sheet: the covers of the chosen templates drawn at screen
// scale from the templates' millimetres, with an optional disc tray around
// them and grey placeholders where there is no picture yet. Owners set the
// public members and repaint it.
#pragma once

#include "platform/gfx/device_context.h"
#include "platform/image/kit.h"

class CPaper {
  public:
    // The pictures belong to the owner; null draws no picture.
    CxImage* m_pFrontImage = nullptr;
    CxImage* m_pSecondImage = nullptr;  // null: no second cover at all
    int m_frontTemplate = 99999;        // outside the list: template 0
    int m_secondTemplate = 0;
    bool m_drawGuides = false;
    bool m_trayMode = false;  // only while the tray letter names a tray family
    double m_paperWidth = 210.0;
    double m_paperHeight = 297.0;
    COLORREF m_overlayColor = 0x2B2B2B;
    COLORREF m_backgroundColor = 0xFFFFFF;
    bool m_outline = false;  // placeholder of a cover without picture
    bool m_overlay = false;  // dark upper half with the red cross

    // Paints the whole client area (0, 0, width, height) through one
    // off-screen bitmap so that repaints never flicker.
    void DrawItem(platform::DeviceContext& dc, int width, int height) const;

    // One cover, or its placeholder, into the client rectangle `client`.
    void DrawCover(const platform::Rect& client, const CxImage* image, int templateIndex,
                   platform::DeviceContext& dc, bool isSecond) const;

  private:
    // The tray area's top-left corner on a canvas of scale `s`, or false when
    // the tray letter names no tray family.
    bool TrayCorner(double s, int& left, int& top) const;
};
