// One drawing interface for every target: a window's back buffer, an
// off-screen bitmap (a memory context) and a printer page. Drawing follows
// GDI's pixel rules in integer device units, so code written against those
// rules lands on the same pixels here:
//   - Rectangle(l, t, r, b) outlines the pixels l..r-1 x t..b-1 and fills
//     the inside with the brush (without a pen the fill reaches r-2, b-2);
//   - Ellipse(l, t, r, b) is inscribed in the same box;
//   - LineTo draws from the current position up to, not including, its end;
//   - a pen of width 0 or 1 is one output pixel wide.
// Geometry is drawn without antialiasing; text is antialiased.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"

namespace platform {

enum class PenStyle { Solid, Dot, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 0;  // 0: one output pixel
    COLORREF color = 0x000000;

    static Pen Solid(COLORREF color, int width = 0) { return {PenStyle::Solid, width, color}; }
    static Pen Dotted(COLORREF color) { return {PenStyle::Dot, 0, color}; }
    static Pen Null() { return {PenStyle::Null, 0, 0}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    bool is_null = false;
    COLORREF color = 0xFFFFFF;

    static Brush Solid(COLORREF color) { return {false, color}; }
    static Brush Null() { return {true, 0}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

enum class BackgroundMode { Opaque, Transparent };

enum class RasterOp {
    SourceCopy,   // the source replaces the destination
    SourcePaint,  // destination OR source, per channel
};

enum class StretchMode {
    Nearest,   // each destination pixel takes the nearest source pixel
    Halftone,  // smoothed: area average when shrinking, bilinear when enlarging
};

// DrawText format flags; they combine with |.
enum TextFormat : unsigned {
    kTextLeft = 0x0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextVCenter = 0x4,  // single-line only, as with kTextBottom
    kTextBottom = 0x8,
    kTextWordBreak = 0x10,
    kTextSingleLine = 0x20,
    kTextNoClip = 0x100,
    kTextCalcRect = 0x400,  // measure only: the rectangle's right and bottom are set
    kTextNoPrefix = 0x800,  // "&" is shown as it is (otherwise "&x" underlines x, "&&" is "&")
    kTextPathEllipsis = 0x4000,
    kTextEndEllipsis = 0x8000,
};

// A block of pixel rows for DrawPixels, read in place: top-down rows of
// `bits_per_pixel` 1, 4 or 8 (indices into `palette`) or 24 (three bytes per
// pixel in `order`). Optional: an alpha plane (one byte per pixel, 0
// transparent to 255 opaque) and a transparent colour whose pixels are left
// out. The picture drawn may be the rows mirrored left to right first when
// `mirrored`, then turned `turns` quarter turns clockwise: `width` and
// `height` are the picture's as drawn, so the rows hold `height` x `width`
// pixels after an odd number of turns.
struct PixelBlock {
    enum class Order { Bgr, Rgb };

    const std::uint8_t* rows = nullptr;
    std::ptrdiff_t stride = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
    bool mirrored = false;
    int turns = 0;  // 0 to 3
    int bits_per_pixel = 24;
    Order order = Order::Bgr;
    std::span<const COLORREF> palette{};  // for 1, 4 and 8 bits; missing entries are black
    const std::uint8_t* alpha = nullptr;
    std::ptrdiff_t alpha_stride = 0;
    std::optional<COLORREF> transparent{};
};

// A read-only view of a memory context's pixels: rows of 32-bit native-endian
// words 0x00RRGGBB (Cairo's RGB24), valid until the next drawing call.
struct BitmapView {
    const std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    COLORREF PixelAt(int x, int y) const;
};

class DeviceContext {
  public:
    // A memory context with a bitmap of `width` x `height` pixels, black at
    // first. An impossible size gives a context that is not ok() and draws
    // nothing.
    static DeviceContext CreateMemory(int width, int height);

    // Draws on `surface` (a window's back buffer, a PDF page, ...), which the
    // context keeps a reference to. `scale` is the surface's units per device
    // unit: 1 for a pixel buffer, 72 / dpi for a PDF page addressed in
    // printer dots, below 1 for a page shown shrunken on screen.
    explicit DeviceContext(cairo_surface_t* surface, double scale = 1.0);

    DeviceContext(DeviceContext&& other) noexcept;
    DeviceContext& operator=(DeviceContext&& other) noexcept;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    ~DeviceContext();

    bool ok() const;

    // Selection returns what was selected before, so that it can be put back.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& pen() const;
    const Brush& brush() const;
    const Font& font() const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    BackgroundMode SetBkMode(BackgroundMode mode);
    StretchMode SetStretchMode(StretchMode mode);

    // Save pushes the selections, colours, modes, origin and clipping; Restore
    // pops the last Save (nothing when there is none).
    void Save();
    void Restore();

    // Moves the origin by (dx, dy) device units: later coordinates are
    // relative to the new origin.
    void OffsetOrigin(int dx, int dy);
    // Narrows the clipping to `rect` (in current coordinates).
    void IntersectClipRect(const Rect& rect);

    Point MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void FillRect(const Rect& rect, const Brush& brush);
    void FillSolidRect(const Rect& rect, COLORREF color);
    void SetPixel(int x, int y, COLORREF color);

    // Width of `text` in the selected font as one line (no prefix handling,
    // line breaks not interpreted) and the font's line height.
    Size GetTextExtent(std::wstring_view text);
    // Draws `text` into `rect` with the kText* flags; gives the height of the
    // text drawn. With kTextCalcRect nothing is drawn and `rect` grows or
    // shrinks to the text: right and bottom are set from left and top.
    int DrawText(std::wstring_view text, Rect& rect, unsigned format);

    // Copies w x h pixels from `source` at (sx, sy) to (x, y).
    void BitBlt(int x, int y, int w, int h, const DeviceContext& source, int sx, int sy,
                RasterOp op = RasterOp::SourceCopy);
    // Copies the source rectangle into the destination one, stretched with
    // the selected stretch mode.
    void StretchBlt(int x, int y, int w, int h, const DeviceContext& source, int sx, int sy, int sw,
                    int sh, RasterOp op = RasterOp::SourceCopy);

    // Draws the whole block stretched into `dest`, composited over what is
    // there (alpha blended, transparent colour left out). Nearest or smoothed.
    void DrawPixels(const PixelBlock& block, const Rect& dest, StretchMode mode);

    // The memory context's bitmap: size and pixels. Empty for other targets.
    Size BitmapSize() const;
    std::optional<BitmapView> Bitmap();

    // For the platform layer only (printing, hosts): the Cairo context.
    cairo_t* cairo() const;

  private:
    // What Save and Restore keep beside Cairo's own state (origin, clip).
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        COLORREF text_color = 0x000000;
        COLORREF bk_color = 0xFFFFFF;
        BackgroundMode bk_mode = BackgroundMode::Opaque;
        StretchMode stretch_mode = StretchMode::Nearest;
        Point position;
    };

    DeviceContext() = default;
    void Attach(cairo_surface_t* surface, double scale);
    double PenWidth() const;
    void StrokeWithPen();
    void EllipsePath(double cx, double cy, double rx, double ry);
    // SRCPAINT done per pixel; false when the target's pixels are out of reach.
    bool PaintOr(cairo_pattern_t* pattern, int x, int y, int w, int h);
    bool OrUnscaled(cairo_pattern_t* pattern, int x, int y, int w, int h);

    cairo_t* cr_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    double scale_ = 1.0;
    double pixel_ = 1.0;  // one output pixel in device units
    State state_;
    std::vector<State> saved_;
};

}  // namespace platform
