#include "platform/gfx/page_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/block_reader.h"

namespace platform {
namespace {

void ReleaseKeep(void* keep) {
    delete static_cast<std::shared_ptr<const void>*>(keep);
}

void ReleaseText(void* text) {
    delete static_cast<std::string*>(text);
}

// The stored picture's coordinates to the displayed picture's.
cairo_matrix_t StoredToDisplayed(int storedW, int storedH, int codedW, int codedH, bool mirrored,
                                 int turns) {
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, static_cast<double>(codedW) / storedW,
                            static_cast<double>(codedH) / storedH);
    double w = codedW;
    double h = codedH;
    if (mirrored) {
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, -1, 0, 0, 1, w, 0);
        cairo_matrix_multiply(&m, &m, &flip);
    }
    for (int i = 0; i < turns; ++i) {
        // A quarter turn clockwise: (s, t) -> (h - t, s).
        cairo_matrix_t turn;
        cairo_matrix_init(&turn, 0, 1, -1, 0, h, 0);
        cairo_matrix_multiply(&m, &m, &turn);
        std::swap(w, h);
    }
    return m;
}

void AddEllipse(cairo_t* cr, const RectF& box) {
    cairo_save(cr);
    cairo_translate(cr, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    cairo_scale(cr, box.width() / 2, box.height() / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Area averages of the block's premultiplied pixels, `w` x `h` of them, in
// one pass over its rows: each source pixel adds to the one or two target
// pixels it overlaps, across and down. Each target row goes to `emit` as
// premultiplied ARGB words, top down. An opaque picture averages its three
// colours only: its alpha is 255 throughout.
template <int Channels, typename Emit>
void ReduceRowsOf(const BlockReader& reader, const PixelBlock& b, int w, int h, Emit&& emitRow) {
    constexpr bool opaque = Channels == 3;
    // Source column x covers [x, x + 1) * w / b.width of the target: it
    // gives `weight` to target column `first` and the rest to the next.
    struct Share {
        int first;
        float weight;
    };
    auto shares = [](int from, int to) {
        std::vector<Share> out(from);
        const double step = static_cast<double>(to) / from;
        for (int i = 0; i < from; ++i) {
            const double a = i * step;
            const double e = (i + 1) * step;
            const int first = std::min(to - 1, static_cast<int>(a));
            const double split = std::min(e, first + 1.0);
            out[i] = {first, static_cast<float>((split - a) / step)};
        }
        return out;
    };
    const std::vector<Share> across = shares(b.width, w);
    const std::vector<Share> down = shares(b.height, h);
    const float area =
        static_cast<float>(static_cast<double>(w) / b.width * static_cast<double>(h) / b.height);
    std::vector<int> xs(b.width);
    for (int x = 0; x < b.width; ++x)
        xs[x] = x;
    std::vector<std::uint32_t> row(b.width);
    std::vector<std::uint32_t> out(w);
    std::vector<float> line(static_cast<size_t>(w) * 4);  // one source row across the target
    std::vector<float> sums(static_cast<size_t>(w) * 8);  // target rows `target` and the next
    int target = 0;
    auto emit = [&](int y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = 0;
            for (int c = 0; c < Channels; ++c) {
                const float f =
                    std::clamp(sums[static_cast<size_t>(x) * 4 + c] * area, 0.0f, 255.0f);
                // Rounds half away from zero, as lround does; the sum is exact in double.
                v |= static_cast<std::uint32_t>(static_cast<double>(f) + 0.5) << (8 * c);
            }
            out[x] = opaque ? (v | 0xFF000000u) : v;
        }
        emitRow(y, out.data());
    };
    for (int y = 0; y < b.height; ++y) {
        const Share& d = down[y];
        while (target < d.first) {  // rows above are complete
            emit(target);
            std::copy(sums.begin() + w * 4, sums.end(), sums.begin());
            std::fill(sums.begin() + w * 4, sums.end(), 0.0f);
            ++target;
        }
        reader.Row(y, xs.data(), b.width, row.data());
        std::fill(line.begin(), line.end(), 0.0f);
        for (int x = 0; x < b.width; ++x) {
            const Share& a = across[x];
            const std::uint32_t p = row[x];
            float* to = &line[static_cast<size_t>(a.first) * 4];
            float* next = a.first + 1 < w ? to + 4 : to;
            for (int c = 0; c < Channels; ++c) {
                const float v = static_cast<float>((p >> (8 * c)) & 0xFF);
                to[c] += v * a.weight;
                next[c] += v * (1 - a.weight);
            }
        }
        const bool spills = d.first + 1 < h;
        for (size_t i = 0; i < line.size(); ++i) {
            sums[i] += line[i] * d.weight;
            if (spills)
                sums[w * 4 + i] += line[i] * (1 - d.weight);
            else
                sums[i] += line[i] * (1 - d.weight);
        }
    }
    for (; target < h; ++target) {
        emit(target);
        std::copy(sums.begin() + w * 4, sums.end(), sums.begin());
        std::fill(sums.begin() + w * 4, sums.end(), 0.0f);
    }
}

template <typename Emit>
void ReduceRows(const BlockReader& reader, const PixelBlock& b, int w, int h, Emit&& emitRow) {
    if (reader.Opaque())
        ReduceRowsOf<3>(reader, b, w, h, emitRow);
    else
        ReduceRowsOf<4>(reader, b, w, h, emitRow);
}

// The reduced pixels as an image surface.
cairo_surface_t* Reduced(const BlockReader& reader, const PixelBlock& b, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(
        reader.Opaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    ReduceRows(reader, b, w, h, [&](int y, const std::uint32_t* argb) {
        std::memcpy(cairo_image_surface_get_data(s) +
                        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s),
                    argb, static_cast<size_t>(w) * 4);
    });
    cairo_surface_mark_dirty(s);
    return s;
}

// Gives the surface `text` as its data of `type`; false when Cairo refused.
// Cairo keeps the pointer, not a copy: the text lives as long as the
// surface holds it.
bool AttachMime(cairo_surface_t* s, const char* type, std::string text) {
    auto* kept = new std::string(std::move(text));
    if (cairo_surface_set_mime_data(s, type, reinterpret_cast<const unsigned char*>(kept->data()),
                                    kept->size(), ReleaseText, kept) != CAIRO_STATUS_SUCCESS) {
        delete kept;
        return false;
    }
    return true;
}

// The placeholder the page draws for a picture its document writes: a
// surface of one pixel (Cairo copies what it draws, so a surface of the
// picture's size would cost its size again), placed scaled to the picture,
// carrying a JPEG header of the picture's size that names it.
cairo_surface_t* Placeholder(std::uint64_t id, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A1, 1, 1);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Drawn again (the spine's bands), the page stores it once: the unique
    // id.
    if (!AttachMime(s, CAIRO_MIME_TYPE_JPEG, PlaceholderJpeg(id, width, height)) ||
        !AttachMime(s, CAIRO_MIME_TYPE_UNIQUE_ID, PlaceholderToken(id))) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

}  // namespace

PagePicture::PagePicture(const PagePicture& other) {
    *this = other;
}

PagePicture& PagePicture::operator=(const PagePicture& other) {
    if (this != &other) {
        if (surface_)
            cairo_surface_destroy(surface_);
        surface_ = other.surface_ ? cairo_surface_reference(other.surface_) : nullptr;
        stream_ = other.stream_;
        id_ = other.id_;
        storedWidth_ = other.storedWidth_;
        storedHeight_ = other.storedHeight_;
        codedWidth_ = other.codedWidth_;
        codedHeight_ = other.codedHeight_;
        mirrored_ = other.mirrored_;
        turns_ = other.turns_;
    }
    return *this;
}

PagePicture::~PagePicture() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

PagePicture PagePicture::FromJpeg(std::shared_ptr<const void> keep,
                                  std::span<const std::uint8_t> bytes, int width, int height,
                                  bool mirrored, int turns, std::uint64_t id) {
    PagePicture p;
    if (bytes.empty() || width <= 0 || height <= 0)
        return p;
    // The page takes the picture from the JPEG bytes alone; the surface
    // only gives it its size in pattern space, and a one-bit surface of
    // that size costs an eighth of a byte per pixel, untouched.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return p;
    }
    auto* held = new std::shared_ptr<const void>(std::move(keep));
    if (cairo_surface_set_mime_data(s, CAIRO_MIME_TYPE_JPEG, bytes.data(), bytes.size(),
                                    ReleaseKeep, held) != CAIRO_STATUS_SUCCESS) {
        delete held;
        cairo_surface_destroy(s);
        return p;
    }
    if (!AttachMime(s, CAIRO_MIME_TYPE_UNIQUE_ID, PlaceholderToken(id))) {
        cairo_surface_destroy(s);
        return p;
    }
    p.surface_ = s;
    p.storedWidth_ = p.codedWidth_ = width;
    p.storedHeight_ = p.codedHeight_ = height;
    p.mirrored_ = mirrored;
    p.turns_ = ((turns % 4) + 4) % 4;
    return p;
}

PagePicture PagePicture::FromPixels(const PixelBlock& block, int maxWidth, int maxHeight) {
    PagePicture p;
    const BlockReader reader(block);
    if (!reader.Valid() || maxWidth <= 0 || maxHeight <= 0)
        return p;
    const int w = std::min(block.width, maxWidth);
    const int h = std::min(block.height, maxHeight);
    p.surface_ = Reduced(reader, block, w, h);
    if (!p.surface_)
        return p;
    p.storedWidth_ = w;
    p.storedHeight_ = h;
    p.codedWidth_ = block.width;
    p.codedHeight_ = block.height;
    return p;
}

PagePicture PagePicture::FromStream(std::shared_ptr<const PageImageStream> stream, bool mirrored,
                                    int turns, std::uint64_t id) {
    PagePicture p;
    if (!stream || stream->Width() <= 0 || stream->Height() <= 0 || stream->Width() > 0xFFFF ||
        stream->Height() > 0xFFFF)
        return p;  // a JPEG header holds 16 bits of each
    const int width = stream->Width();
    const int height = stream->Height();
    p.surface_ = Placeholder(id, width, height);
    if (!p.surface_)
        return p;
    p.stream_ = std::move(stream);
    p.id_ = id;
    p.storedWidth_ = p.storedHeight_ = 1;
    p.codedWidth_ = width;
    p.codedHeight_ = height;
    p.mirrored_ = mirrored;
    p.turns_ = ((turns % 4) + 4) % 4;
    return p;
}

PagePicture PagePicture::FromPixelsCompressed(const PixelBlock& block, int maxWidth,
                                              int maxHeight) {
    PagePicture p;
    const BlockReader reader(block);
    if (!reader.Valid() || maxWidth <= 0 || maxHeight <= 0)
        return p;
    const int w = std::min(block.width, maxWidth);
    const int h = std::min(block.height, maxHeight);
    if (w == block.width && h == block.height) {
        // The rows as they lie; a turn or a mirror is the placement's.
        PixelBlock rows = block;
        rows.mirrored = false;
        rows.turns = 0;
        if (block.turns % 2)
            std::swap(rows.width, rows.height);
        return FromStream(CompressPixels(rows), block.mirrored, block.turns, NewPictureId());
    }
    if (!reader.Opaque())
        return p;
    // Reduced, the rows come upright from the reader.
    RgbRowCompressor z(w, h);
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * 3);
    bool ok = true;
    ReduceRows(reader, block, w, h, [&](int, const std::uint32_t* argb) {
        for (int x = 0; x < w; ++x) {
            rgb[3 * x] = static_cast<std::uint8_t>(argb[x] >> 16);
            rgb[3 * x + 1] = static_cast<std::uint8_t>(argb[x] >> 8);
            rgb[3 * x + 2] = static_cast<std::uint8_t>(argb[x]);
        }
        ok = ok && z.Add(rgb.data());
    });
    if (!ok)
        return p;
    p = FromStream(z.Finish(), false, 0, NewPictureId());
    if (!p.ok())
        return p;
    // Placement stays in the block's terms; the stored picture is smaller.
    p.codedWidth_ = block.width;
    p.codedHeight_ = block.height;
    return p;
}

void PagePicture::Draw(DeviceContext& dc, const RectF& source, const RectF& dest,
                       const PictureClip& clip) const {
    cairo_t* cr = dc.cairo();
    if (!surface_ || !cr || source.is_empty() || dest.is_empty() || clip.outer.is_empty())
        return;
    if (stream_) {
        PageImageSink* sink = PageImageSinkOf(dc);
        if (!sink)
            return;  // only a document of ours can fill the placeholder in
        sink->Add(id_, stream_);
    }
    // Stored picture -> displayed picture -> the destination.
    cairo_matrix_t place = StoredToDisplayed(storedWidth_, storedHeight_, codedWidth_, codedHeight_,
                                             mirrored_, turns_);
    cairo_matrix_t onto;
    const double sx = dest.width() / source.width();
    const double sy = dest.height() / source.height();
    cairo_matrix_init(&onto, sx, 0, 0, sy, dest.left - source.left * sx,
                      dest.top - source.top * sy);
    cairo_matrix_multiply(&place, &place, &onto);
    cairo_matrix_t userToStored = place;
    if (cairo_matrix_invert(&userToStored) != CAIRO_STATUS_SUCCESS)
        return;

    cairo_save(cr);
    // Without antialiasing Cairo rounds a clip to whole units of the page
    // (points, for a PDF): the picture's edges would snap to them.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_new_path(cr);
    if (clip.kind == PictureClip::Kind::Ring) {
        AddEllipse(cr, clip.outer);
        if (!clip.hole.is_empty())
            AddEllipse(cr, clip.hole);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    } else {
        cairo_rectangle(cr, clip.outer.left, clip.outer.top, clip.outer.width(),
                        clip.outer.height());
    }
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface_);
    cairo_pattern_set_matrix(pattern, &userToStored);
    // Stretched as the cover is everywhere, without smoothing: the page's
    // image then says so too (no /Interpolate), and the printer's raster
    // filter keeps the picture's pixels sharp.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

void FillFrame(DeviceContext& dc, const RectF& inside, double width, COLORREF color) {
    cairo_t* cr = dc.cairo();
    if (!cr || inside.is_empty() || !(width > 0))
        return;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_new_path(cr);
    cairo_rectangle(cr, inside.left - width, inside.top - width, inside.width() + 2 * width,
                    inside.height() + 2 * width);
    cairo_rectangle(cr, inside.left, inside.top, inside.width(), inside.height());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool IsVectorPage(const DeviceContext& dc) {
    cairo_t* cr = dc.cairo();
    if (!cr)
        return false;
    const cairo_surface_type_t type = cairo_surface_get_type(cairo_get_target(cr));
    return type == CAIRO_SURFACE_TYPE_PDF || type == CAIRO_SURFACE_TYPE_PS ||
           type == CAIRO_SURFACE_TYPE_SVG || type == CAIRO_SURFACE_TYPE_RECORDING;
}

}  // namespace platform
