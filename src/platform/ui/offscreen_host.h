// A host without a display for tests: top-level windows render into image
// surfaces, input is injected, and modal runs follow a script.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/ui/back_buffer.h"
#include "platform/ui/held_keys.h"
#include "platform/ui/host.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class OffscreenHost : public Host {
  public:
    // Becomes the current host; the destructor gives that up again.
    explicit OffscreenHost(Size screen = {1920, 1080}, int dpi = 96);
    ~OffscreenHost() override;

    // Input, positions in the top-level window's client coordinates.
    void MoveTo(Window& top, Point pos);
    void Press(Window& top, Point pos, MouseButton button = MouseButton::Left);
    void Release(Window& top, Point pos, MouseButton button = MouseButton::Left);
    void Click(Window& top, Point pos);  // move, press, release
    void Leave(Window& top, Point pos);
    void Wheel(Window& top, Point pos, int notches);
    void Key(Window& top, unsigned key, unsigned modifiers = 0, wchar_t ch = 0);  // down, up
    // A key held down: the first press and each repeat of the display.
    void KeyDown(Window& top, unsigned key, unsigned modifiers = 0, wchar_t ch = 0);
    void KeyUp(unsigned key);
    // Drops a text/uri-list at `pos` as a file manager would, delivered at
    // once (the GTK host delivers once the drag is over); false when no
    // window there takes it or it names no local file.
    bool DropUriList(Window& top, Point pos, std::string_view uriList);

    // What happens when the next modal run starts: each run takes the next
    // step, posted into its loop. A run without a step, or whose loop runs
    // dry, ends with -1.
    void ScriptModal(std::function<void(Window& dialog)> step);
    size_t ScriptedStepsLeft() const { return script_.size(); }

    // The window the last modal run showed, in the order they started.
    const std::vector<Window*>& TopLevels() const { return tops_; }
    Cursor CurrentCursor() const { return cursor_; }
    Window* CaptureTop() const { return captureTop_; }
    bool MoveDragStarted() const { return moveDrags_ > 0; }

    // Paints what is dirty and gives the back buffer (owned by the host).
    cairo_surface_t* Render(Window& top);
    COLORREF Pixel(Window& top, int x, int y);
    bool SavePng(Window& top, const std::string& path);

    // Host
    void Attach(Window& top) override;
    void Detach(Window& top) override;
    void RepaintNow(Window& top) override;
    void SetCursor(Cursor cursor) override;
    void CaptureChanged(Window* top) override;
    void BeginMoveDrag(Window& top, Point screen) override;
    Size ScreenSize() override { return screen_; }
    int ScreenDpi() override { return dpi_; }
    bool RunModalIteration() override;
    void ModalStarted(Window& dialog) override;

  private:
    Size screen_;
    int dpi_;
    std::vector<Window*> tops_;
    std::map<Window*, BackBuffer> buffers_;
    std::deque<std::function<void(Window&)>> script_;
    HeldKeys heldKeys_;
    Cursor cursor_ = Cursor::Arrow;
    Window* captureTop_ = nullptr;
    int moveDrags_ = 0;
};

}  // namespace platform
