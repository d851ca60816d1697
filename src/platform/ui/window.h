// The software window tree. Every window of the program (dialog, control,
// pop-up list, message box) is a Window; top-level windows live in a host,
// children are drawn and hit-tested here.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/text/window_text.h"
#include "platform/ui/input.h"
#include "platform/ui/notify.h"

namespace platform {

class DeviceContext;
class Host;

// How a top-level window sits on the desktop.
struct TopLevelStyle {
    bool decorated = false;  // title bar and border of the desktop
    bool onTop = false;      // stays above the other windows
    // A drop-down list: placed exactly where asked, outside the window
    // manager's control, and a capture it takes holds the whole pointer.
    bool dropDown = false;
};

class Window : public WindowText {
  public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Puts the window into `parent` (on top of its siblings), `rect` in the
    // parent's client coordinates. A window already in a tree moves over.
    void CreateChild(Window& parent, int id, const Rect& rect, std::wstring text = {});
    // Makes it a top-level window of the current host; `rect` on the screen.
    void CreateTopLevel(Window* owner, const Rect& rect, const TopLevelStyle& style,
                        std::wstring title = {});
    // Leaves the tree (children stay attached to this object).
    void DestroyWindow();
    bool IsCreated() const { return parent_ != nullptr || topLevel_; }

    // Tree
    Window* Parent() const { return parent_; }
    Window* Owner() const { return owner_; }
    Window& TopLevel();
    bool IsTopLevel() const { return topLevel_; }
    const std::vector<Window*>& Children() const { return children_; }
    Window* Child(int id) const;
    void InsertChildAt(Window& child, size_t index);
    size_t IndexOfChild(const Window& child) const;
    void BringToTop();

    // State
    int Id() const { return id_; }
    void SetId(int id) { id_ = id; }
    const Rect& WindowRect() const { return rect_; }  // in the parent's client coordinates
    Rect ClientRect() const { return {0, 0, rect_.width(), rect_.height()}; }
    Rect ScreenRect() const;
    Point ClientToScreen(Point p) const;
    Point ScreenToClient(Point p) const;
    void Move(const Rect& rect);
    // For hosts: the desktop put the top-level window at `screen`.
    void HostMovedTo(Point screen);
    const std::wstring& Text() const { return text_; }
    std::wstring GetText() const override { return text_; }
    void SetText(std::wstring text) override;
    void Show(bool show);
    bool IsVisible() const { return visible_; }
    bool IsShownOnScreen() const;  // it and every parent visible
    void Enable(bool enable);
    bool IsEnabled() const { return enabled_; }
    bool IsTabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    // The first control of a group (radio buttons, arrow-key moves).
    bool IsGroupStart() const { return groupStart_; }
    void SetGroupStart(bool groupStart) { groupStart_ = groupStart; }
    const TopLevelStyle& Style() const { return style_; }
    void SetIcon(std::wstring resourceName);
    const std::wstring& Icon() const { return icon_; }

    // Painting: invalidation collects a dirty rectangle in the top-level
    // window; Update paints it at once.
    void Invalidate();
    void Update();

    // Mouse capture: every mouse event goes to the holder, also outside the
    // window. The holder that loses it (to another window or by releasing)
    // gets OnCaptureLost.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;
    static Window* CaptureHolder();
    static void SetCursor(Cursor cursor);

    // Focus within its top-level window.
    void SetFocus();
    bool HasFocus() const;
    static Window* FocusHolder();

    // Moves a top-level window with the pointer while the button is held,
    // for windows without a title bar.
    void BeginMoveDrag(const MouseEvent& press);

    // Timers: repeat until killed; die with the window.
    void SetTimer(int timerId, unsigned milliseconds);
    void KillTimer(int timerId);

    // Notifications to the parent: sent (handled before the call returns)
    // or posted (delivered by the loop, also inside nested modal loops).
    void SendCommand(int code);
    void PostCommand(int code);
    void SendScroll(Orientation orientation, int code, int position);
    // Asks the parent for its background colour (a COLORREF).
    std::optional<uint32_t> RequestBackgroundBrush();
    // Runs `work` on the loop later unless this window is gone by then.
    void Post(std::function<void()> work);

    // Handlers, empty by default.
    virtual void OnPaint(DeviceContext& dc);
    // True when the background was painted; false leaves it to OnPaint.
    virtual bool OnEraseBackground(DeviceContext& dc);
    virtual void OnMouseDown(const MouseEvent& e);
    virtual void OnMouseUp(const MouseEvent& e);
    virtual void OnMouseMove(const MouseEvent& e);
    virtual void OnDoubleClick(const MouseEvent& e);
    // `notches` > 0 when the wheel turns away from the user; true when
    // handled, false asks the parent.
    virtual bool OnMouseWheel(const MouseEvent& e, int notches);
    // True when the window set the cursor; false asks its parent.
    virtual bool OnSetCursor();
    virtual void OnCaptureLost();
    // True when handled.
    virtual bool OnKeyDown(const KeyEvent& e);
    virtual void OnChar(wchar_t ch);
    // Sees every key of its top-level window first; true swallows it.
    virtual bool OnPreTranslateKey(const KeyEvent& e);
    // Dialog keys (Tab, Enter, Escape) of a top-level window.
    virtual bool OnDialogKey(const KeyEvent& e);
    virtual void OnTimer(int timerId);
    virtual void OnFocusIn();
    virtual void OnFocusOut();
    virtual void OnSize();
    virtual void OnDestroy();
    // From children
    virtual void OnCommand(int id, int code, Window& from);
    virtual void OnScroll(Window& from, Orientation orientation, int code, int position);
    virtual std::optional<uint32_t> OnBackgroundBrush(Window& from);

    // Layer internals used by the hosts and the input routing.
    struct TopLevelData;
    TopLevelData* TopData() const { return top_.get(); }
    std::weak_ptr<Window*> WeakSelf() const { return self_; }

  private:
    void Unlink();
    void InvalidateRect(const Rect& inTopLevel);
    void NotifyHost();

    Window* parent_ = nullptr;
    Window* owner_ = nullptr;
    std::vector<Window*> children_;  // back to front
    int id_ = 0;
    Rect rect_;
    std::wstring text_;
    std::wstring icon_;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = false;
    bool groupStart_ = false;
    bool topLevel_ = false;
    TopLevelStyle style_;
    std::unique_ptr<TopLevelData> top_;
    std::map<int, unsigned> timers_;  // timer id -> loop source id
    std::shared_ptr<Window*> self_;
};

}  // namespace platform
