#include "printing/paper_cache.h"

const CxImage* CPaperCache::Scaled(const CxImage& image, int top, int bottom, int width,
                                   int height) {
    if (!ImageHasPixels(image) || width <= 0 || height <= 0) {
        return nullptr;
    }
    for (Entry& e : entries_) {
        if (e.generation == image.Generation() && e.top == top && e.bottom == bottom &&
            e.width == width && e.height == height) {
            e.used = true;
            return &e.scaled;
        }
    }
    // Read from the picture in place: copying a 24-megapixel band first
    // cost more than all the rest of the first paint.
    Entry made{image.Generation(), top, bottom, width, height, true, {}};
    if (!ScaleRowBand(image, top, bottom, width, height, made.scaled)) {
        return nullptr;
    }
    entries_.push_back(std::move(made));
    return &entries_.back().scaled;
}

void CPaperCache::EndPaint() {
    std::erase_if(entries_, [](const Entry& e) { return !e.used; });
    for (Entry& e : entries_) {
        e.used = false;
    }
}
