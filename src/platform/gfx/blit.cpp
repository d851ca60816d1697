// Bit-block copies, stretched copies and pixel blocks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/block_reader.h"
#include "platform/gfx/device_context.h"

namespace platform {
namespace {

// Only image surfaces have pixel memory that can be addressed directly; a null surface counts as
// not being one.
bool IsImage(cairo_surface_t* s) {
    return s != nullptr && cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE;
}

// Row `y` as 32-bit words. The stride is in bytes and may be more than width times four. The
// product is widened before multiplying so that tall surfaces do not overflow int. Callers flush
// before reading and mark dirty after writing.
std::uint32_t* PixelRow(cairo_surface_t* s, int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                            static_cast<std::ptrdiff_t>(y) *
                                                cairo_image_surface_get_stride(s));
}

// The source surface itself, or a copy when a context copies onto itself.
cairo_surface_t* SourceSurface(cairo_surface_t* source, cairo_surface_t* target) {
    // A new reference even when nothing is copied, so the caller destroys the result in both
    // cases.
    if (source != target) {
        return cairo_surface_reference(source);
    }
    // The same surface on both sides: painting from a snapshot means the paint never reads pixels
    // it has already changed.
    cairo_surface_t* copy = cairo_surface_create_similar_image(
        source, CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(source),
        cairo_image_surface_get_height(source));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, source, 0, 0);
    // SOURCE takes the pixels and their alpha as they are, instead of blending them onto the fresh
    // transparent copy.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

// The user-to-device matrix is a whole-pixel translation: device pixels can
// be addressed directly.
bool PixelAligned(cairo_t* cr, int* dx, int* dy) {
    // Every entry is checked, so rotation, scaling and half-pixel offsets are all refused. For
    // example, x0 = 3.0 gives dx = 3, while x0 = 2.5 fails. The outputs are written only on
    // success.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) ||
        m.y0 != std::floor(m.y0)) {
        return false;
    }
    *dx = static_cast<int>(m.x0);
    *dy = static_cast<int>(m.y0);
    return true;
}

// The device pixels of `rect` (user coordinates) that drawing may change,
// within the clip and the surface, for writing them directly. False when they
// cannot be addressed so (not a 32-bit image surface, a scaled context, a
// clip that is not made of rectangles).
bool DirectRects(cairo_t* cr, cairo_surface_t* surface, const Rect& rect, std::vector<Rect>* out) {
    int dx = 0, dy = 0;
    // When this returns false, `out` is left as it was.
    if (!IsImage(surface) || !PixelAligned(cr, &dx, &dy)) {
        return false;
    }
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    // The surface's device area in user coordinates. For example, dx = 10 and a width of 100 give
    // user x from -10 to 90.
    const Rect bounds{-dx, -dy, cairo_image_surface_get_width(surface) - dx,
                      cairo_image_surface_get_height(surface) - dy};
    const Rect wanted = rect.intersected(bounds);
    out->clear();
    // An empty wanted area is still a success, with no rectangles, so callers write nothing.
    if (wanted.is_empty()) {
        return true;
    }
    // Clipping to the wanted part first makes the clip finite, so Cairo can
    // hand it out as rectangles when it is made of them.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, wanted.left, wanted.top, wanted.width(), wanted.height());
    cairo_clip(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    // A clip that is not made of rectangles gives a failed status. The list is still destroyed and
    // the answer is false.
    const bool ok = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        // Whole-pixel clips give whole-pixel rectangles; others are rounded
        // inwards to the pixels whose centres they hold.
        const Rect pixels{static_cast<int>(std::round(r.x)), static_cast<int>(std::round(r.y)),
                          static_cast<int>(std::round(r.x + r.width)),
                          static_cast<int>(std::round(r.y + r.height))};
        // Limited to the wanted part again, then shifted by the translation into device pixels.
        const Rect device = pixels.intersected(wanted).translated(dx, dy);
        if (!device.is_empty()) {
            out->push_back(device);
        }
    }
    cairo_rectangle_list_destroy(list);
    return ok;
}

// Null when Cairo could not make the surface; its error surface is destroyed here. The flush comes
// before the first direct write.
cairo_surface_t* NewImage(cairo_format_t format, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    return s;
}

// The block shrunk by a whole factor k with k x k box averages, so that a
// smoothed paint of a large picture into a small place stays cheap.
cairo_surface_t* BoxReduced(const BlockReader& reader, const PixelBlock& b, int k) {
    // The width is truncated, so columns beyond w * k are dropped. For example, a width of 10 with
    // k = 3 gives w = 3 and uses 9 columns. A block narrower than k gives w = 1 and uses all of
    // its columns.
    const int w = std::max(1, b.width / k);
    const int h = std::max(1, b.height / k);
    cairo_surface_t* s = NewImage(CAIRO_FORMAT_ARGB32, w, h);
    if (s == nullptr) {
        return nullptr;
    }
    const int used_width = std::min(b.width, w * k);
    // Row takes a list of source columns; here it is every column in order.
    std::vector<int> xs(used_width);
    for (int x = 0; x < used_width; ++x) {
        xs[x] = x;
    }
    std::vector<std::uint32_t> row(used_width);
    // Four sums per output column, one for each byte of the 32-bit pixel.
    std::vector<unsigned> sums(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        // The last band is cut at the block's height, so it may hold fewer than k rows.
        const int y_end = std::min(b.height, (y + 1) * k);
        for (int yy = y * k; yy < y_end; ++yy) {
            reader.Row(yy, xs.data(), used_width, row.data());
            for (int x = 0; x < used_width; ++x) {
                // Source column x adds into output column x / k.
                unsigned* sum = &sums[static_cast<size_t>(x / k) * 4];
                const std::uint32_t p = row[x];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += (p >> (8 * c)) & 0xFF;
                }
            }
        }
        std::uint32_t* out = PixelRow(s, y);
        for (int x = 0; x < w; ++x) {
            // Divides by the pixels actually summed in this box, rounding to nearest. For example,
            // k = 2 with the values 1, 2, 2 and 3 gives (8 + 2) / 4 = 2.
            const int columns = std::min(k, used_width - x * k);
            const unsigned n = static_cast<unsigned>(columns * (y_end - y * k));
            std::uint32_t v = 0;
            for (int c = 0; c < 4; ++c) {
                v |= ((sums[static_cast<size_t>(x) * 4 + c] + n / 2) / n) << (8 * c);
            }
            out[x] = v;
        }
    }
    // Cairo is told the pixels were written behind its back.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

// `x` and `y` must lie within the view. memcpy reads the word without needing it to be aligned.
// Red, green and blue come from bits 16, 8 and 0, and the top byte is ignored.
COLORREF BitmapView::PixelAt(int x, int y) const {
    std::uint32_t word;
    std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
    return MakeColor((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}

// Zero size for targets that are not images.
Size DeviceContext::BitmapSize() const {
    if (!IsImage(surface_)) {
        return {};
    }
    return {cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)};
}

std::optional<BitmapView> DeviceContext::Bitmap() {
    if (!IsImage(surface_)) {
        return std::nullopt;
    }
    // The flush puts pending drawing into memory before the pointer is handed out.
    cairo_surface_flush(surface_);
    return BitmapView{
        cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_),
        cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)};
}

// A copy of the same size is a stretch whose source and destination sizes are equal.
void DeviceContext::BitBlt(int x, int y, int w, int h, const DeviceContext& source, int sx, int sy,
                           RasterOp op) {
    StretchBlt(x, y, w, h, source, sx, sy, w, h, op);
}

void DeviceContext::StretchBlt(int x, int y, int w, int h, const DeviceContext& source, int sx,
                               int sy, int sw, int sh, RasterOp op) {
    // Nothing is drawn without a context on both sides or with an empty size on either side.
    if (cr_ == nullptr || source.cr_ == nullptr || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    cairo_surface_t* src = SourceSurface(source.surface_, surface_);
    // The source rectangle is converted to source device pixels, because the pattern samples the
    // surface in those units. The destination size is converted to device units only for the
    // same-size test.
    double sdx = sx, sdy = sy, sdw = sw, sdh = sh;
    cairo_user_to_device(source.cr_, &sdx, &sdy);
    cairo_user_to_device_distance(source.cr_, &sdw, &sdh);
    double ow = w, oh = h;
    cairo_user_to_device_distance(cr_, &ow, &oh);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src);
    // The pattern holds its own reference, so this one is released at once.
    cairo_surface_destroy(src);
    cairo_matrix_t m;
    // Maps destination user coordinates to source device pixels. For example, x = 10, w = 20, sdx
    // = 0 and sdw = 40 send 10 to 0 and 30 to 40.
    cairo_matrix_init(&m, sdw / w, 0, 0, sdh / h, sdx - x * sdw / w, sdy - y * sdh / h);
    cairo_pattern_set_matrix(pattern, &m);
    // PAD repeats edge pixels, so sampling near the border does not fade into transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Without scaling, nearest sampling copies pixels exactly. A scaled copy is smoothed unless
    // the context asks for nearest sampling.
    const bool same_size = std::abs(ow - sdw) < 1e-9 && std::abs(oh - sdh) < 1e-9;
    cairo_pattern_set_filter(pattern, same_size || state_.stretch_mode == StretchMode::Nearest
                                          ? CAIRO_FILTER_NEAREST
                                          : CAIRO_FILTER_GOOD);

    // SourceCopy never reaches PaintOr. An OR that PaintOr could not do by hand falls back to
    // LIGHTEN.
    if (op == RasterOp::SourceCopy || !PaintOr(pattern, x, y, w, h)) {
        cairo_save(cr_);
        cairo_new_path(cr_);
        // The clip keeps the paint inside the destination rectangle, which PAD would otherwise
        // fill past.
        cairo_rectangle(cr_, x, y, w, h);
        cairo_clip(cr_);
        cairo_set_source(cr_, pattern);
        // On targets without reachable pixels the brightest channel wins,
        // which is the OR for the black-and-white masks it is used with.
        cairo_set_operator(
            cr_, op == RasterOp::SourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_LIGHTEN);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    cairo_pattern_destroy(pattern);
}

// False when the target's pixels cannot be reached directly; the caller then paints with LIGHTEN.
bool DeviceContext::PaintOr(cairo_pattern_t* pattern, int x, int y, int w, int h) {
    int dx = 0, dy = 0;
    if (!IsImage(surface_) || !PixelAligned(cr_, &dx, &dy)) {
        return false;
    }
    if (OrUnscaled(pattern, x, y, w, h)) {
        return true;
    }
    // The source as it lands on the destination, then ORed with what is there.
    cairo_surface_t* block = NewImage(CAIRO_FORMAT_RGB24, w, h);
    if (block == nullptr) {
        return false;
    }
    cairo_t* bcr = cairo_create(block);
    cairo_translate(bcr, -x, -y);
    cairo_set_source(bcr, pattern);
    cairo_set_operator(bcr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(bcr);
    cairo_destroy(bcr);
    cairo_surface_flush(block);
    cairo_surface_flush(surface_);
    const int tw = cairo_image_surface_get_width(surface_);
    const int th = cairo_image_surface_get_height(surface_);
    // Only rows and columns inside the target are ORed. For example, y + dy = -3 starts at row 3.
    // Those outside the target keep the source alone but fall outside the surface when painted.
    for (int row = std::max(0, -(y + dy)); row < h && y + dy + row < th; ++row) {
        const std::uint32_t* dest = PixelRow(surface_, y + dy + row);
        std::uint32_t* out = PixelRow(block, row);
        for (int col = std::max(0, -(x + dx)); col < w && x + dx + col < tw; ++col) {
            // The target's top byte is ORed too; an RGB24 block does not use it.
            out[col] |= dest[x + dx + col];
        }
    }
    cairo_surface_mark_dirty(block);

    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_clip(cr_);
    // SOURCE makes the combined block replace the rectangle rather than blend over it.
    cairo_set_source_surface(cr_, block, x, y);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(block);
    return true;
}

bool DeviceContext::OrUnscaled(cairo_pattern_t* pattern, int x, int y, int w, int h) {
    // A copy of the same size from inside the source: OR it in place.
    cairo_surface_t* source = nullptr;
    cairo_matrix_t m;
    cairo_pattern_get_matrix(pattern, &m);
    // Only a pattern sampling its image at a whole-pixel offset, at the same scale, qualifies.
    if (cairo_pattern_get_surface(pattern, &source) != CAIRO_STATUS_SUCCESS || !IsImage(source) ||
        m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) ||
        m.y0 != std::floor(m.y0)) {
        return false;
    }
    const int ox = static_cast<int>(m.x0);
    const int oy = static_cast<int>(m.y0);
    // Any part of the rectangle outside the source is refused here; the block path then fills it
    // from the padded edges.
    if (x + ox < 0 || y + oy < 0 || x + w + ox > cairo_image_surface_get_width(source) ||
        y + h + oy > cairo_image_surface_get_height(source)) {
        return false;
    }
    std::vector<Rect> rects;
    if (!DirectRects(cr_, surface_, {x, y, x + w, y + h}, &rects)) {
        return false;
    }
    int dx = 0, dy = 0;
    // DirectRects has already found the context aligned, so this only fetches dx and dy.
    PixelAligned(cr_, &dx, &dy);
    cairo_surface_flush(source);
    cairo_surface_flush(surface_);
    for (const Rect& r : rects) {
        for (int row = r.top; row < r.bottom; ++row) {
            std::uint32_t* dest = PixelRow(surface_, row);
            // Device column col is user column col - dx, which is source column col - dx + ox;
            // rows are mapped the same way.
            const std::uint32_t* src = PixelRow(source, row - dy + oy) - dx + ox;
            for (int col = r.left; col < r.right; ++col) {
                // The mask ORs the three colour bytes and leaves the target's top byte as it was.
                dest[col] |= src[col] & 0x00FFFFFFu;
            }
        }
        cairo_surface_mark_dirty_rectangle(surface_, r.left, r.top, r.width(), r.height());
    }
    return true;
}

void DeviceContext::DrawPixels(const PixelBlock& block, const Rect& dest, StretchMode mode) {
    const BlockReader reader(block);
    if (cr_ == nullptr || !reader.Valid() || dest.is_empty()) {
        return;
    }
    // Only the part that can show is worked on.
    double cx1, cy1, cx2, cy2;
    // Clip extents are clamped to plus or minus 1e9 before conversion, keeping them in int range
    // when the clip is very large.
    cairo_clip_extents(cr_, &cx1, &cy1, &cx2, &cy2);
    const Rect visible = dest.intersected({static_cast<int>(std::max(-1e9, std::floor(cx1))),
                                           static_cast<int>(std::max(-1e9, std::floor(cy1))),
                                           static_cast<int>(std::min(1e9, std::ceil(cx2))),
                                           static_cast<int>(std::min(1e9, std::ceil(cy2)))});
    if (visible.is_empty()) {
        return;
    }

    cairo_surface_t* pixels = nullptr;
    cairo_matrix_t m;  // destination coordinates to `pixels`
    cairo_filter_t filter = CAIRO_FILTER_GOOD;
    if (mode == StretchMode::Nearest) {
        // Sampled at the output's resolution (coarser than the device
        // units when a page is shown shrunken).
        double f = 1.0;
        if (IsImage(surface_)) {
            // Only image targets sample more coarsely. For example, a visible width of 300 with f
            // = 0.5 gives bw = 150 and step_x = 2.
            f = std::min(1.0, scale_);
        }
        const int bw = std::max(1, static_cast<int>(std::ceil(visible.width() * f)));
        const int bh = std::max(1, static_cast<int>(std::ceil(visible.height() * f)));
        const double step_x = static_cast<double>(visible.width()) / bw;
        const double step_y = static_cast<double>(visible.height()) / bh;
        std::vector<int> source_x(bw);
        for (int i = 0; i < bw; ++i) {
            // The centre of output sample i, measured from dest.left, is mapped in proportion to a
            // block column. For example, a dest width of 200 and a block width of 50 map u = 101
            // to column 25. The clamp keeps edge samples inside the block.
            const double u = visible.left - dest.left + (i + 0.5) * step_x;
            source_x[i] =
                std::clamp(static_cast<int>(u * block.width / dest.width()), 0, block.width - 1);
        }
        auto source_y = [&](double v) {
            return std::clamp(static_cast<int>(v * block.height / dest.height()), 0,
                              block.height - 1);
        };
        std::vector<Rect> rects;
        // Writing pixels directly replaces what is there. That matches painting OVER only for
        // opaque pixels, and needs one sample per device unit.
        if (f == 1.0 && reader.Opaque() && DirectRects(cr_, surface_, visible, &rects)) {
            // Opaque pixels at the target's own resolution go straight into it.
            int dx = 0, dy = 0;
            PixelAligned(cr_, &dx, &dy);
            cairo_surface_flush(surface_);
            for (const Rect& r : rects) {
                for (int row = r.top; row < r.bottom; ++row) {
                    // The centre of the device row, taken back to user units and measured from
                    // dest.top.
                    const int sy = source_y(row - dy - dest.top + 0.5);
                    // With f = 1, source_x holds one entry per user column from visible.left, so
                    // the device column is shifted back by dx to index it.
                    reader.Row(sy, &source_x[r.left - dx - visible.left], r.width(),
                               PixelRow(surface_, row) + r.left);
                }
                cairo_surface_mark_dirty_rectangle(surface_, r.left, r.top, r.width(), r.height());
            }
            return;
        }
        // Opaque blocks need no alpha; others keep it for painting OVER.
        pixels = NewImage(reader.Opaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, bw, bh);
        if (pixels == nullptr) {
            return;
        }
        for (int j = 0; j < bh; ++j) {
            reader.Row(source_y(visible.top - dest.top + (j + 0.5) * step_y), source_x.data(), bw,
                       PixelRow(pixels, j));
        }
        cairo_surface_mark_dirty(pixels);
        // Maps user coordinates to sample indices. For example, step 2 and visible.left = 100 send
        // 104 to 2.
        cairo_matrix_init(&m, 1 / step_x, 0, 0, 1 / step_y, -visible.left / step_x,
                          -visible.top / step_y);
        // A coarser block is smoothed up to the device instead of being shown in blocky cells.
        if (f == 1.0) {
            filter = CAIRO_FILTER_NEAREST;
        }
    } else {
        double ow = dest.width(), oh = dest.height();
        cairo_user_to_device_distance(cr_, &ow, &oh);
        // Half the reduction ratio, at least 1, leaving the smoothing filter at most about a
        // twofold shrink. For example, a 4000-by-4000 block painted into 500 by 500 device pixels
        // gives k = 4 and a 1000-pixel block.
        const int k =
            std::max(1, static_cast<int>(std::min(block.width / std::max(1.0, std::abs(ow)),
                                                  block.height / std::max(1.0, std::abs(oh))) /
                                         2));
        pixels = BoxReduced(reader, block, k);
        if (pixels == nullptr) {
            return;
        }
        const double sx = static_cast<double>(cairo_image_surface_get_width(pixels)) / dest.width();
        const double sy =
            static_cast<double>(cairo_image_surface_get_height(pixels)) / dest.height();
        // Maps the whole destination rectangle onto the reduced surface: X goes to (X - dest.left)
        // * sx.
        cairo_matrix_init(&m, sx, 0, 0, sy, -dest.left * sx, -dest.top * sy);
    }

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    cairo_surface_destroy(pixels);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, filter);
    cairo_save(cr_);
    cairo_new_path(cr_);
    // Only the visible part is painted; PAD would otherwise spread edge pixels beyond dest.
    cairo_rectangle(cr_, visible.left, visible.top, visible.width(), visible.height());
    cairo_clip(cr_);
    cairo_set_source(cr_, pattern);
    // OVER lets transparent pixels show what is beneath.
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
}

}  // namespace platform
