// A slim dark scroll bar with a rounded thumb. It keeps its own range, page
// and position and tells its owner with scroll notifications: thumb
// position on a press, thumb track while the thumb is dragged, a line or a
// page for the arrow and page keys.
#pragma once
#include "controls/palette.h"
#include "platform/gfx/color.h"
#include "platform/ui/button.h"
#include "platform/ui/notify.h"

class CFancyScrollBar : public platform::ButtonWindow {
  public:
    // Along the bar, in pixels: the thumb as drawn, start and end (end
    // exclusive).
    struct Thumb {
        int start = 0;
        int end = 0;
    };

    // Only while the page is smaller than the range.
    bool IsActive() const { return m_page < m_max - m_min; }
    platform::Orientation GetOrientation() const;
    Thumb ThumbAt(bool atDragOffset) const;

    void DrawItem(const platform::DrawItemInfo& info) override;
    bool OnSetCursor() override;
    void OnMouseDown(const platform::MouseEvent& e) override;
    void OnDoubleClick(const platform::MouseEvent& e) override;
    void OnMouseMove(const platform::MouseEvent& e) override;
    void OnMouseUp(const platform::MouseEvent& e) override;
    void OnCaptureLost() override;
    bool OnKeyDown(const platform::KeyEvent& e) override;

    int m_min = 0;
    int m_max = 10;
    int m_page = 10;
    int m_pos = 0;
    int m_dragOffset = 0;
    bool m_dragging = false;
    bool m_drawAtDragOffset = false;
    COLORREF m_trackColor = 0x323232;
    COLORREF m_thumbColor = palette::kFrame;

  private:
    int Length() const;     // along the bar
    int Thickness() const;  // across it
    int Along(const platform::MouseEvent& e) const;
    void ClampPosition();
    void RepaintNow();
    void Notify(int code);
};
