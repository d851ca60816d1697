// The canvas's copies of its pictures scaled to their places: painting a
// 24-megapixel cover into a few hundred pixels must not read the whole
// picture at every repaint.
#pragma once

#include <cstdint>
#include <list>

#include "platform/image/kit.h"

class CPaperCache {
  public:
    // Rows [top, bottom) of `image` scaled to width x height, by nearest
    // pixel; null when it cannot be made (the caller then paints the
    // picture itself). Valid until EndPaint.
    const CxImage* Scaled(const CxImage& image, int top, int bottom, int width, int height);
    // Drops the copies the last paint did not ask for.
    void EndPaint();

  private:
    struct Entry {
        uint64_t generation = 0;
        int top = 0, bottom = 0, width = 0, height = 0;
        bool used = false;
        CxImage scaled;
    };
    std::list<Entry> entries_;  // stable while a paint holds several
};
