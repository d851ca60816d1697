// The host on a display: one GtkWindow with one drawing area per top-level
// window. GDK events become the layer's input; the drawing area shows the
// window's back buffer.
#pragma once
#include <map>
#include <optional>

#include "platform/ui/held_keys.h"
#include "platform/ui/host.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

// gtk_init for a program that draws everything with Cairo: GDK is kept from
// setting up OpenGL on the display (it would load the system's GL driver,
// on a software display a compiler too, before the first window shows),
// unless the user's GDK_GL asks otherwise. Processes started later do not
// inherit that choice.
void InitGtkForCairo(int* argc, char*** argv);

class GtkHost : public Host {
  public:
    // Needs gtk_init to have run. Becomes the current host.
    GtkHost();
    ~GtkHost() override;

    // Fixes what ScreenSize and ScreenDpi report, for tests.
    void FixScreen(Size size, int dpi);
    // The window has been drawn on the screen at least once.
    bool IsDrawn(Window& top) const;

    void Attach(Window& top) override;
    void Detach(Window& top) override;
    void Changed(Window& top) override;
    void ScheduleRepaint(Window& top) override;
    void RepaintNow(Window& top) override;
    void SetCursor(Cursor cursor) override;
    void CaptureChanged(Window* top) override;
    void BeginMoveDrag(Window& top, Point screen) override;
    Size ScreenSize() override;
    int ScreenDpi() override;
    bool RunModalIteration() override;

    // Takes or gives up the pointer grab of a drop-down list holding the
    // capture; the window's signal handlers call it again once it is shown.
    void UpdateGrab();

    // The container over the drawing of `top` that native widgets (edits)
    // are placed in, at top-level client coordinates; nullptr when `top` is
    // not shown here.
    GtkWidget* NativeLayer(Window& top);

    struct Native;
    HeldKeys& Keys() { return heldKeys_; }

  private:
    void ReleaseGrab();

    std::map<Window*, Native*> natives_;
    std::optional<Size> fixedSize_;
    std::optional<int> fixedDpi_;
    Cursor cursor_ = Cursor::Arrow;
    Window* wantedGrab_ = nullptr;
    Window* grabbed_ = nullptr;
    HeldKeys heldKeys_;
};

}  // namespace platform
