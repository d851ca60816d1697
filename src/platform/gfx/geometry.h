// Small geometry values in integer device units. A Rect holds its right and
// bottom edges exclusive: Rect{2, 2, 6, 6} covers the pixels 2..5.
#pragma once

#include <algorithm>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;

    constexpr Point translated(int dx, int dy) const { return {x + dx, y + dy}; }
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;

    constexpr bool is_empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect from_size(int x, int y, int width, int height) {
        return {x, y, x + width, y + height};
    }
    static constexpr Rect from_size(Point at, Size size) {
        return from_size(at.x, at.y, size.width, size.height);
    }

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr Size size() const { return {width(), height()}; }
    constexpr Point top_left() const { return {left, top}; }
    constexpr Point center() const { return {left + width() / 2, top + height() / 2}; }
    constexpr bool is_empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // The same rectangle with left <= right and top <= bottom.
    constexpr Rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    // Each side moves inwards by `by` pixels (outwards when negative).
    constexpr Rect shrunken(int by) const { return {left + by, top + by, right - by, bottom - by}; }
    // The common part; empty rectangles come back as {0, 0, 0, 0}.
    constexpr Rect intersected(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.is_empty() ? Rect{} : r;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle in fractions of a device unit, where placement must not snap
// to whole units (a picture on a printed page). Right and bottom are its
// far edges, as with Rect.
struct RectF {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static constexpr RectF from(const Rect& r) {
        return {1.0 * r.left, 1.0 * r.top, 1.0 * r.right, 1.0 * r.bottom};
    }
    static constexpr RectF from_size(double x, double y, double width, double height) {
        return {x, y, x + width, y + height};
    }
    constexpr double width() const { return right - left; }
    constexpr double height() const { return bottom - top; }
    constexpr bool is_empty() const { return !(right > left) || !(bottom > top); }
    constexpr RectF translated(double dx, double dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

// Where pixel (x, y) of a picture lies in its `width` x `height` rows, when
// the picture shows the rows mirrored left to right first (`mirrored`), then
// turned `turns` (0 to 3) quarter turns clockwise.
constexpr Point RowPlace(int x, int y, int width, int height, int turns, bool mirrored) {
    Point p{x, y};
    switch (turns) {
        case 1:
            p = {y, height - 1 - x};
            break;
        case 2:
            p = {width - 1 - x, height - 1 - y};
            break;
        case 3:
            p = {width - 1 - y, x};
            break;
        default:
            break;
    }
    if (mirrored)
        p.x = width - 1 - p.x;
    return p;
}

}  // namespace platform
