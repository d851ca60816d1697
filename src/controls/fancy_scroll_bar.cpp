/*
 * Lays out, paints and drives the slim scroll bar. The window's shape gives the orientation, and
 * Length, Thickness and Along pick the matching axis, so the other methods work in one dimension.
 * ThumbAt turns m_pos, m_page and the range into thumb pixels for painting and for the press test.
 * A press pages and starts a drag under capture, and each move turns the pointer back into m_pos
 * and repaints at once. The release or a lost capture ends the drag. Every step reports m_pos to
 * the owner through SendScroll.
 */
#include "controls/fancy_scroll_bar.h"

#include <algorithm>

#include "controls/owner_drawn.h"

using platform::DeviceContext;
using platform::Orientation;
using platform::Rect;

namespace {

constexpr int kThumbThickness = 9;
constexpr int kThumbMinLength = 30;
constexpr int kEndGap = 6;  // between the thumb and either end of the track

// Truncates toward zero; values an owner wrote far outside the range stay
// far outside without overflowing.
int ToInt(float value) {
    // Converting a float outside int's range is undefined behaviour, so the value is bounded
    // before the cast.
    return static_cast<int>(std::clamp(value, -1e9f, 1e9f));
}

}  // namespace

Orientation CFancyScrollBar::GetOrientation() const {
    const Rect& r = WindowRect();
    // A square window counts as vertical.
    return r.width() > r.height() ? Orientation::Horizontal : Orientation::Vertical;
}

int CFancyScrollBar::Length() const {
    const Rect& r = WindowRect();
    return GetOrientation() == Orientation::Horizontal ? r.width() : r.height();
}

int CFancyScrollBar::Thickness() const {
    const Rect& r = WindowRect();
    return GetOrientation() == Orientation::Horizontal ? r.height() : r.width();
}

int CFancyScrollBar::Along(const platform::MouseEvent& e) const {
    return GetOrientation() == Orientation::Horizontal ? e.pos.x : e.pos.y;
}

CFancyScrollBar::Thumb CFancyScrollBar::ThumbAt(bool atDragOffset) const {
    float range = static_cast<float>(m_max - m_min);
    float length = static_cast<float>(Length());
    // Without the drag offset, the start is m_pos scaled to pixels and kept at least kEndGap from
    // the end. For example, m_pos 20 of a range of 100 on a 200 px track starts at 40.
    int s = atDragOffset ? std::max(m_dragOffset, kEndGap)
                         : ToInt(std::max(static_cast<float>(kEndGap),
                                          static_cast<float>(m_pos) * length / range));
    // With page 10 the thumb spans 20 px, so it ends at 60. That is under kThumbMinLength, so it
    // is stretched to end at 70.
    int e = ToInt(static_cast<float>(m_page) / range * length + static_cast<float>(s));
    if (e - s < kThumbMinLength) {
        e = s + kThumbMinLength;
    }
    int L = Length();
    // Near the far end, the thumb slides back and keeps its length. With L 200, s 180 and e 210, s
    // becomes 164 and e becomes 194.
    if (e >= L - 4) {
        s -= e - (L - kEndGap);
        e = L - kEndGap;
    }
    return {s, e};
}

void CFancyScrollBar::DrawItem(const platform::DrawItemInfo& info) {
    int w = info.rect.width();
    int h = info.rect.height();
    PaintDoubleBuffered(info.dc, w, h, [&](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, m_trackColor);
        if (!IsActive()) {
            return;
        }
        // During a drag the thumb is drawn where the pointer put it, not at the rounded m_pos.
        Thumb thumb = ThumbAt(m_drawAtDragOffset);
        // The thumb is centred across the bar.
        int across = (Thickness() - kThumbThickness) / 2;
        Rect r = GetOrientation() == Orientation::Horizontal
                     ? Rect{thumb.start, across, thumb.end, across + kThumbThickness}
                     : Rect{across, thumb.start, across + kThumbThickness, thumb.end};
        dc.FillSolidRect(r, m_thumbColor);
        // Three track pixels in each corner round it off.
        const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
        const int corners[][2] = {
            {l, t},  {l + 1, t},  {l + 2, t},  {l, t + 1},  {l, t + 2},
            {rr, t}, {rr - 1, t}, {rr - 2, t}, {rr, t + 1}, {rr, t + 2},
            {l, b},  {l, b - 1},  {l, b - 2},  {l + 1, b},  {l + 2, b},
            {rr, b}, {rr, b - 1}, {rr, b - 2}, {rr - 1, b}, {rr - 2, b},
        };
        for (const auto& p : corners) {
            dc.SetPixel(p[0], p[1], m_trackColor);
        }
    });
}

bool CFancyScrollBar::OnSetCursor() {
    // Returning false leaves the cursor of an inactive bar to the default handling.
    if (!IsActive()) {
        return false;
    }
    SetCursor(platform::Cursor::Hand);
    return true;
}

void CFancyScrollBar::OnMouseDown(const platform::MouseEvent& e) {
    if (!IsActive() || e.button != platform::MouseButton::Left) {
        return;
    }
    // Beside the thumb as it is drawn, a page towards the press.
    Thumb thumb = ThumbAt(false);
    // A press on the thumb itself moves nothing, but it still starts a drag.
    int p = Along(e);
    if (p < thumb.start) {
        m_pos -= m_page;
    } else if (p >= thumb.end) {
        m_pos += m_page;
    }
    // The upper bound is m_max itself, not m_max minus the page.
    ClampPosition();
    m_dragging = true;
    SetCapture();
    // The thumb is repainted before the owner hears of the new position.
    RepaintNow();
    Notify(platform::kThumbPosition);
}

// A double click counts as one more press, so it pages again.
void CFancyScrollBar::OnDoubleClick(const platform::MouseEvent& e) {
    OnMouseDown(e);
}

void CFancyScrollBar::OnMouseMove(const platform::MouseEvent& e) {
    if (!m_dragging || !IsActive() || Length() <= 0) {
        return;
    }
    float range = static_cast<float>(m_max - m_min);
    float length = static_cast<float>(Length());
    // The pointer holds the middle of the thumb.
    int d = Along(e) - ToInt(length * static_cast<float>(m_page) / range) / 2;
    // The offset is kept non-negative here, and ThumbAt still raises it to kEndGap.
    m_dragOffset = std::max(d, 0);
    m_pos = ToInt(range * (static_cast<float>(d) / length));
    ClampPosition();
    // The flag is set only around the synchronous repaint, so any later paint goes back to m_pos.
    m_drawAtDragOffset = true;
    RepaintNow();
    m_drawAtDragOffset = false;
    Notify(platform::kThumbTrack);
}

void CFancyScrollBar::OnMouseUp(const platform::MouseEvent&) {
    // The owner knows the position already: nothing is sent.
    m_dragging = false;
    ReleaseCapture();
    RepaintNow();
}

void CFancyScrollBar::OnCaptureLost() {
    // A lost capture ends the drag without a repaint or a notification.
    m_dragging = false;
}

bool CFancyScrollBar::OnKeyDown(const platform::KeyEvent& e) {
    // The arrows ask for a line and the page keys for a page, as on a
    // standard scroll bar; the owner moves the position. Space and Enter
    // are never a click.
    if (!IsActive()) {
        return false;
    }
    switch (e.key) {
        case platform::kKeyLeft:
        case platform::kKeyUp:
            Notify(platform::kLineLeft);
            return true;
        case platform::kKeyRight:
        case platform::kKeyDown:
            Notify(platform::kLineRight);
            return true;
        case platform::kKeyPageUp:
            Notify(platform::kPageLeft);
            return true;
        case platform::kKeyPageDown:
            Notify(platform::kPageRight);
            return true;
        // Returning false passes any other key on.
        default:
            return false;
    }
}

void CFancyScrollBar::ClampPosition() {
    // std::clamp needs low <= high, so a maximum below the minimum is raised to it.
    m_pos = std::clamp(m_pos, m_min, std::max(m_min, m_max));
}

void CFancyScrollBar::RepaintNow() {
    Invalidate();
    // Update paints before returning, which lets OnMouseMove reset m_drawAtDragOffset straight
    // after.
    Update();
}

void CFancyScrollBar::Notify(int code) {
    // Every code carries m_pos, even the line and page requests, which leave it unchanged.
    SendScroll(GetOrientation(), code, m_pos);
}
