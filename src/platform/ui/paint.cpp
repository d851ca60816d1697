/*
 * Paints a top-level window's tree into its back buffer, limited to the dirty rectangle kept in
 * its top-level data. PaintDirty takes and clears that rectangle before painting, so anything
 * invalidated while painting waits for the next call. PaintTree recurses depth first: each window
 * draws its background, then its own content, then its children, clipped to the part it shares
 * with its parent's area.
 */
#include "platform/ui/paint.h"

#include "platform/gfx/device_context.h"
#include "platform/ui/top_level.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

// `area` is in the parent's client coordinates.
void PaintTree(Window& w, DeviceContext& dc, const Rect& area) {
    const Rect& rect = w.WindowRect();
    // A top level paints in its own client coordinates, so its client rect stands in for its
    // position in a parent.
    Rect inParent = w.IsTopLevel() ? w.ClientRect() : rect;
    Rect visible = inParent.intersected(area);
    if (!w.IsVisible() || visible.is_empty()) {
        return;
    }
    dc.Save();
    int dx = w.IsTopLevel() ? 0 : rect.left;
    int dy = w.IsTopLevel() ? 0 : rect.top;
    dc.OffsetOrigin(dx, dy);
    // For example, a child at (10,20) whose visible part is (15,25)-(40,60) in the parent gets
    // (5,5)-(30,40) locally.
    Rect local = visible.translated(-dx, -dy);
    dc.IntersectClipRect(local);
    auto alive = w.WeakSelf().lock();
    if (!w.OnEraseBackground(dc) && w.IsTopLevel()) {
        dc.FillSolidRect(w.ClientRect(), kWindowBackground);
    }
    if (*alive) {
        dc.Save();
        w.OnPaint(dc);
        dc.Restore();
    }
    if (*alive) {
        // A handler may change the children while they are painted.
        std::vector<Window*> children = w.Children();
        for (Window* child : children) {
            PaintTree(*child, dc, local);
        }
    }
    dc.Restore();
}

}  // namespace

Rect PaintDirty(Window& top, DeviceContext& backBuffer) {
    Window::TopLevelData* data = top.TopData();
    if (!data || data->dirty.is_empty()) {
        return {};
    }
    Rect dirty = data->dirty;
    data->dirty = {};
    PaintTree(top, backBuffer, dirty);
    return dirty;
}

void InvalidateAll(Window& top) {
    if (Window::TopLevelData* data = top.TopData()) {
        data->dirty = top.ClientRect();
    }
}

}  // namespace platform
