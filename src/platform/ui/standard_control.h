// What the standard controls (push buttons, check boxes, radio buttons,
// group boxes, static texts, list boxes, combo boxes, spins, the list view,
// the edit field)
// share. On a display each is a native GTK widget placed over the window's
// drawing at the control's rectangle, kept in step with the control; without
// one (the off-screen host) the control keeps its state itself, draws a
// plain picture of it and takes the injected mouse and keys, so tests can
// drive it.
#pragma once
#include <memory>
#include <string>

#include "platform/gfx/font.h"
#include "platform/ui/changes_held.h"
#include "platform/ui/window.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

class DeviceContext;

class StandardControl : public Window {
  public:
    StandardControl();
    ~StandardControl() override;

    virtual void SetFont(const Font& font);
    const Font& GetFont() const { return font_; }
    // The native widget standing for the control; nullptr off-screen and
    // until the control is first painted on a display.
    GtkWidget* NativeWidget() const;
    // For the native callbacks: input from the widget counts only while its
    // window takes input (not under a modal run of another window), and not
    // while the control writes its own state into the widget.
    bool TakesInput();
    // Input the control did not take: the widget shows the control's state
    // again.
    void RefuseInput();
    // Writes the state into the native widget, making it when the control
    // sits in a window on a display.
    void SyncNative();

    void SetText(std::wstring text) override;
    void OnPaint(DeviceContext& dc) override;
    void OnFocusIn() override;
    void OnFocusOut() override;
    void OnDestroy() override;

  protected:
    // The picture of the control without a display.
    virtual void PaintModel(DeviceContext& dc) = 0;
    // The native side, in the control's _gtk.cpp: make the widget (signals
    // connected), and write the control's state into it. Signals the widget
    // sends while UpdateNative runs are the program's own: callbacks check
    // Syncing() and ignore them.
    virtual GtkWidget* CreateNative() = 0;
    virtual void UpdateNative(GtkWidget* widget) = 0;
    // Where the widget stands, in the control's client coordinates.
    virtual Rect NativeRect() { return ClientRect(); }
    // CSS of the control's own, after the common style.
    virtual std::string NativeStyle() const { return {}; }
    // True for a widget that keeps its window's input away by itself while
    // the window is disabled under a modal run (an entry would type): the
    // native state is written again when the top-level window is enabled or
    // disabled.
    virtual bool NativeFollowsTopLevelEnabled() const { return false; }

    // Sends `code` to the parent unless a ChangesHeld is alive.
    void Notify(int code);
    // Paint helpers for the pictures without a display.
    void PaintCaption(DeviceContext& dc, Rect rect, unsigned format);

  private:
    struct Slot;
    friend struct Slot;
    // The control sits in a window of the GTK host.
    bool OnDisplay();
    void DropNative();
    void FocusNative(bool focus);

    Font font_;
    bool syncing_ = false;
    std::unique_ptr<Slot> slot_;
};

}  // namespace platform
