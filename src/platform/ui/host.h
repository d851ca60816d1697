// A host shows top-level windows: the GTK host on a display, the off-screen
// host in tests. The layer tells it what changed; it feeds input back through
// the routing functions of input_routing.h.
#pragma once
#include "platform/gfx/geometry.h"
#include "platform/ui/input.h"

namespace platform {

class Window;

class Host {
  public:
    virtual ~Host() = default;

    virtual void Attach(Window& top) = 0;
    virtual void Detach(Window& top) = 0;
    // Position, size, visibility, enabled state, title or icon changed.
    virtual void Changed(Window& top) { (void)top; }
    // The top-level window has a dirty rectangle to repaint.
    virtual void ScheduleRepaint(Window& top) { (void)top; }
    // Paints the dirty rectangle now.
    virtual void RepaintNow(Window& top) = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    // `top` holds the capture now (nullptr: nobody does).
    virtual void CaptureChanged(Window* top) = 0;
    virtual void BeginMoveDrag(Window& top, Point screen) = 0;
    virtual Size ScreenSize() = 0;
    // The display's dots per inch; hosts also give it to the font code.
    virtual int ScreenDpi() = 0;
    // One pass of a modal loop; false when nothing can ever end it.
    virtual bool RunModalIteration() = 0;
    // A modal run of `dialog` has started.
    virtual void ModalStarted(Window& dialog) { (void)dialog; }
};

// The host windows are created in. Set once by the program or the test.
void SetHost(Host* host);
Host& CurrentHost();
bool HasHost();

Size ScreenSize();

}  // namespace platform
