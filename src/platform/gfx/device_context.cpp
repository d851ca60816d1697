/*
 * Wraps one Cairo context and its surface to give GDI-style drawing in integer device units.
 * Attach sets the context up once: it scales device units to surface units and turns off
 * antialiasing. It also sets pixel_, the size of one output pixel, from which hairline widths, dot
 * lengths and the half-pixel offsets that put strokes on pixel centres are derived. Pens, brushes,
 * colours, modes and the current position live in state_ rather than in Cairo, and Save and
 * Restore move state_ together with Cairo's own state so the two stacks stay paired. Drawing calls
 * return early when no Cairo context was made.
 */
#include "platform/gfx/device_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gfx/cairo_color.h"

namespace platform {

DeviceContext DeviceContext::CreateMemory(int width, int height) {
    DeviceContext dc;
    // 32767 is the largest side Cairo's image surfaces accept. Any other size leaves dc without a
    // context, so ok() is false.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        return dc;
    }
    // Cairo clears a new image surface to zero, which is the black a new memory context starts
    // with.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        dc.Attach(surface, 1.0);
    }
    // Attach took its own reference, so dropping this one keeps the surface alive for the context.
    cairo_surface_destroy(surface);
    return dc;
}

// A failed surface, or a scale that is zero, negative, NaN or infinite, leaves the context not
// ok().
DeviceContext::DeviceContext(cairo_surface_t* surface, double scale) {
    if (surface != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        std::isfinite(scale) && scale > 0) {
        Attach(surface, scale);
    }
}

void DeviceContext::Attach(cairo_surface_t* surface, double scale) {
    cairo_t* cr = cairo_create(surface);
    // On failure cr_ and surface_ stay null, so ok() is false.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return;
    }
    cr_ = cr;
    surface_ = cairo_surface_reference(surface);
    scale_ = scale;
    // A pixel buffer has output pixels; a vector page's finest unit is the
    // printer dot it is addressed in.
    const bool raster = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE;
    // On a pixel buffer with scale 0.5, one output pixel spans 2 device units. On a vector page,
    // one device unit is the finest mark.
    pixel_ = raster ? 1.0 / scale : 1.0;
    // Applied once here, so all later coordinates are in device units.
    cairo_scale(cr_, scale, scale);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
}

// The members start null from their initialisers, so the assignment below has nothing to release.
DeviceContext::DeviceContext(DeviceContext&& other) noexcept {
    *this = std::move(other);
}

// The source is left with null pointers, so its destructor releases nothing and it reports not
// ok().
DeviceContext& DeviceContext::operator=(DeviceContext&& other) noexcept {
    if (this != &other) {
        if (cr_ != nullptr) {
            cairo_destroy(cr_);
        }
        if (surface_ != nullptr) {
            cairo_surface_destroy(surface_);
        }
        cr_ = std::exchange(other.cr_, nullptr);
        surface_ = std::exchange(other.surface_, nullptr);
        scale_ = other.scale_;
        pixel_ = other.pixel_;
        state_ = std::move(other.state_);
        saved_ = std::move(other.saved_);
    }
    return *this;
}

DeviceContext::~DeviceContext() {
    if (cr_ != nullptr) {
        cairo_destroy(cr_);
    }
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

bool DeviceContext::ok() const {
    return cr_ != nullptr;
}

Pen DeviceContext::SelectPen(const Pen& pen) {
    return std::exchange(state_.pen, pen);
}
Brush DeviceContext::SelectBrush(const Brush& brush) {
    return std::exchange(state_.brush, brush);
}
Font DeviceContext::SelectFont(const Font& font) {
    return std::exchange(state_.font, font);
}
const Pen& DeviceContext::pen() const {
    return state_.pen;
}
const Brush& DeviceContext::brush() const {
    return state_.brush;
}
const Font& DeviceContext::font() const {
    return state_.font;
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    return std::exchange(state_.text_color, color);
}
COLORREF DeviceContext::SetBkColor(COLORREF color) {
    return std::exchange(state_.bk_color, color);
}
BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode) {
    return std::exchange(state_.bk_mode, mode);
}
StretchMode DeviceContext::SetStretchMode(StretchMode mode) {
    return std::exchange(state_.stretch_mode, mode);
}

void DeviceContext::Save() {
    if (cr_ == nullptr) {
        return;
    }
    cairo_save(cr_);
    // Pushed together with cairo_save so that each Restore pops both stacks. When cr_ is null,
    // neither is pushed.
    saved_.push_back(state_);
}

void DeviceContext::Restore() {
    // An unmatched Restore is ignored rather than popping Cairo's stack past the last save.
    if (cr_ == nullptr || saved_.empty()) {
        return;
    }
    cairo_restore(cr_);
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

void DeviceContext::OffsetOrigin(int dx, int dy) {
    if (cr_ != nullptr) {
        cairo_translate(cr_, dx, dy);
    }
}

void DeviceContext::IntersectClipRect(const Rect& rect) {
    if (cr_ == nullptr) {
        return;
    }
    // Clears any leftover path so that only this rectangle becomes the clip. A negative width or
    // height gives an empty clip, which hides all later drawing.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.left, rect.top, std::max(0, rect.width()),
                    std::max(0, rect.height()));
    cairo_clip(cr_);
}

double DeviceContext::PenWidth() const {
    // Width 0 is one output pixel, and no pen gets thinner than that.
    return std::max(static_cast<double>(state_.pen.width), pixel_);
}

void DeviceContext::StrokeWithPen() {
    SetSourceColor(cr_, state_.pen.color);
    cairo_set_line_width(cr_, PenWidth());
    // The dash lengths scale with pixel_, so the dots stay three output pixels long at any scale.
    if (state_.pen.style == PenStyle::Dot) {
        // Three pixels on, three off, like the system's dotted cosmetic pen.
        const double dash[] = {3 * pixel_, 3 * pixel_};
        cairo_set_dash(cr_, dash, 2, 0);
    } else {
        cairo_set_dash(cr_, nullptr, 0, 0);
    }
    cairo_stroke(cr_);
}

Point DeviceContext::MoveTo(int x, int y) {
    return std::exchange(state_.position, Point{x, y});
}

void DeviceContext::LineTo(int x, int y) {
    const Point from = std::exchange(state_.position, Point{x, y});
    // The position moves even when nothing is drawn, and a zero-length line draws nothing.
    if (cr_ == nullptr || state_.pen.style == PenStyle::Null || from == state_.position) {
        return;
    }
    // Run through the pixel centres, pulled back half a step along the
    // major axis: the first pixel is covered and the end pixel is not.
    const double dx = x - from.x;
    const double dy = y - from.y;
    const double major = std::max(std::abs(dx), std::abs(dy));
    // From (0, 0) to (4, 0) with pixel_ 1, back_x and h are both 0.5, so the path runs from (0,
    // 0.5) to (4, 0.5). With butt caps it covers pixels 0..3 of row 0. major cannot be 0 here
    // because equal ends returned above.
    const double back_x = 0.5 * dx / major;
    const double back_y = 0.5 * dy / major;
    const double h = pixel_ / 2;
    cairo_new_path(cr_);
    cairo_move_to(cr_, from.x + h - back_x, from.y + h - back_y);
    cairo_line_to(cr_, x + h - back_x, y + h - back_y);
    StrokeWithPen();
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    if (cr_ == nullptr) {
        return;
    }
    // Reversed corners are swapped first, as GDI does.
    const Rect box = Rect{left, top, right, bottom}.normalized();
    const bool has_pen = state_.pen.style != PenStyle::Null;
    if (!state_.brush.is_null) {
        // Without a pen the fill stops one pixel short on the right and bottom.
        const int shrink = has_pen ? 0 : 1;
        cairo_new_path(cr_);
        cairo_rectangle(cr_, box.left, box.top, std::max(0, box.width() - shrink),
                        std::max(0, box.height() - shrink));
        SetSourceColor(cr_, state_.brush.color);
        cairo_fill(cr_);
    }
    if (has_pen && !box.is_empty()) {
        const double h = pixel_ / 2;
        cairo_new_path(cr_);
        // For the box {0, 0, 4, 4} with pixel_ 1, the path runs from 0.5 to 3.5, so a one-pixel
        // stroke covers pixels 0..3 on each side.
        cairo_rectangle(cr_, box.left + h, box.top + h, box.width() - pixel_,
                        box.height() - pixel_);
        StrokeWithPen();
    }
}

void DeviceContext::EllipsePath(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr_);
    // The path is built under a scaled matrix, but Cairo keeps paths in device space, so restoring
    // before the stroke leaves the line width unscaled.
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void DeviceContext::Ellipse(int left, int top, int right, int bottom) {
    if (cr_ == nullptr) {
        return;
    }
    const Rect box = Rect{left, top, right, bottom}.normalized();
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double rx = box.width() / 2.0;
    const double ry = box.height() / 2.0;
    const double h = pixel_ / 2;
    // A box no more than one output pixel wide or tall draws nothing.
    if (rx <= h || ry <= h) {
        return;
    }
    if (!state_.brush.is_null) {
        // The fill is inset half a pixel, so it ends under the outline's centre line.
        EllipsePath(cx, cy, rx - h, ry - h);
        SetSourceColor(cr_, state_.brush.color);
        cairo_fill(cr_);
    }
    if (state_.pen.style != PenStyle::Null) {
        // The outline's outer edge touches the box: pixels left..right-1.
        const double inset = PenWidth() / 2;
        if (rx > inset && ry > inset) {
            EllipsePath(cx, cy, rx - inset, ry - inset);
            StrokeWithPen();
        }
    }
}

void DeviceContext::FillRect(const Rect& rect, const Brush& brush) {
    // The rectangle is not normalised: reversed corners count as empty and draw nothing.
    if (cr_ == nullptr || brush.is_null || rect.is_empty()) {
        return;
    }
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.left, rect.top, rect.width(), rect.height());
    SetSourceColor(cr_, brush.color);
    cairo_fill(cr_);
}

void DeviceContext::FillSolidRect(const Rect& rect, COLORREF color) {
    FillRect(rect, Brush::Solid(color));
}

void DeviceContext::SetPixel(int x, int y, COLORREF color) {
    // A single pixel is drawn as a 1 x 1 filled rectangle, so the origin offset and the clip apply
    // to it.
    FillRect(Rect::from_size(x, y, 1, 1), Brush::Solid(color));
}

cairo_t* DeviceContext::cairo() const {
    return cr_;
}

}  // namespace platform
