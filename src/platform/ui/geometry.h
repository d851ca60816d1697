// Pixel geometry of the window tree: integer device units, rectangles with
// exclusive right and bottom edges.
#pragma once

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Left and top are inside, right and bottom outside. FromSize(10, 20, 5, 5) spans x 10..14, so
// Contains({15, 20}) is false.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect FromSize(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Zero or negative width or height counts as empty.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Shrunk(2) on {0,0,10,10} gives {2,2,8,8}. Shrinking by half the size or more yields an empty
    // rectangle.
    Rect Shrunk(int by) const { return {left + by, top + by, right - by, bottom - by}; }
    Rect United(const Rect& o) const;
    Rect Intersected(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
