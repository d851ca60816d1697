/*
 * Keeps the software window tree: each Window links to its parent and lists its children back to
 * front, and a top-level window also holds host data with a dirty rectangle. The capture holder,
 * the focus holder and the host are single file-scope pointers shared by all windows. SetHost must
 * run before CreateTopLevel or ScreenSize, because CurrentHost aborts without a host. Invalidation
 * climbs to the top-level window, unites the area into its dirty rectangle, and asks the host for
 * a repaint only when that rectangle was empty. Timers and posted work reach a window through a
 * weak copy of its self pointer, so they stop once it is destroyed.
 */
#include "platform/ui/window.h"

#include <glib.h>

#include <algorithm>

#include "platform/ui/host.h"
#include "platform/ui/loop.h"
#include "platform/ui/top_level.h"

namespace platform {
namespace {

Window* capture = nullptr;
Window* focus = nullptr;
Host* host = nullptr;

// Owned by its GLib source and freed by DeleteTimerTag when that source is removed.
struct TimerTag {
    std::weak_ptr<Window*> window;
    int timerId;
};

// Returning G_SOURCE_CONTINUE repeats the timer; a dead or destroyed window removes the source
// instead.
gboolean FireTimer(gpointer data) {
    auto* tag = static_cast<TimerTag*>(data);
    auto alive = tag->window.lock();
    if (!alive || !*alive) {
        return G_SOURCE_REMOVE;
    }
    (*alive)->OnTimer(tag->timerId);
    return G_SOURCE_CONTINUE;
}

void DeleteTimerTag(gpointer data) {
    delete static_cast<TimerTag*>(data);
}

// An empty rectangle adds nothing; for example, {0,0,10,10} and {5,5,20,8} unite to {0,0,20,10}.
Rect United(const Rect& a, const Rect& b) {
    if (a.is_empty()) {
        return b;
    }
    if (b.is_empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void SetHost(Host* h) {
    host = h;
}

bool HasHost() {
    return host != nullptr;
}

Host& CurrentHost() {
    if (!host) {
        g_error("no window host has been set");
    }
    return *host;
}

Size ScreenSize() {
    return CurrentHost().ScreenSize();
}

Window::Window() : self_(std::make_shared<Window*>(this)) {}

// Nulling the shared value first stops timers and posted work even if something still holds a copy
// of self_.
Window::~Window() {
    *self_ = nullptr;
    Unlink();
    // Children are orphaned, not destroyed.
    for (Window* child : children_) {
        child->parent_ = nullptr;
    }
    children_.clear();
}

void Window::CreateChild(Window& parent, int id, const Rect& rect, std::wstring text) {
    // Unlinking first removes the window from any earlier parent or host.
    Unlink();
    parent_ = &parent;
    parent.children_.push_back(this);
    id_ = id;
    rect_ = rect;
    text_ = std::move(text);
    Invalidate();
}

void Window::CreateTopLevel(Window* owner, const Rect& rect, const TopLevelStyle& style,
                            std::wstring title) {
    Unlink();
    topLevel_ = true;
    owner_ = owner;
    rect_ = rect;
    style_ = style;
    text_ = std::move(title);
    top_ = std::make_unique<TopLevelData>();
    top_->host = &CurrentHost();
    // The whole client area starts dirty, so the first paint covers everything.
    top_->dirty = ClientRect();
    top_->host->Attach(*this);
}

void Window::DestroyWindow() {
    if (IsCreated()) {
        OnDestroy();
    }
    Unlink();
}

// Removing a source also frees its TimerTag. The area is invalidated before the window leaves its
// parent, because afterwards Invalidate could no longer reach the top level.
void Window::Unlink() {
    for (auto& [timerId, source] : timers_) {
        g_source_remove(source);
    }
    timers_.clear();
    if (capture == this) {
        capture = nullptr;
        if (host) {
            host->CaptureChanged(nullptr);
        }
    }
    if (focus == this) {
        focus = nullptr;
    }
    if (parent_) {
        Invalidate();
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
    // The walks follow parent chains, which stay intact because the children of this window are
    // not detached.
    if (topLevel_) {
        // A holder of the capture or focus inside this window loses it too.
        for (Window* w = capture; w; w = w->parent_) {
            if (w == this) {
                capture = nullptr;
                top_->host->CaptureChanged(nullptr);
                break;
            }
        }
        for (Window* w = focus; w; w = w->parent_) {
            if (w == this) {
                focus = nullptr;
                break;
            }
        }
        top_->host->Detach(*this);
        top_.reset();
        topLevel_ = false;
        owner_ = nullptr;
    }
}

// The root may be a detached window rather than a top-level one, so callers check topLevel_.
Window& Window::TopLevel() {
    Window* w = this;
    while (w->parent_) {
        w = w->parent_;
    }
    return *w;
}

// With duplicate ids, the earliest child in the list wins.
Window* Window::Child(int id) const {
    for (Window* child : children_) {
        if (child->id_ == id) {
            return child;
        }
    }
    return nullptr;
}

// The index counts after the child has left this list, if it was already in it, and is clamped;
// for example, 10 with three children appends.
void Window::InsertChildAt(Window& child, size_t index) {
    child.Unlink();
    child.parent_ = this;
    children_.insert(children_.begin() + std::min(index, children_.size()), &child);
    child.Invalidate();
}

// Returns Children().size() when the window is not a child.
size_t Window::IndexOfChild(const Window& child) const {
    auto it = std::find(children_.begin(), children_.end(), &child);
    return static_cast<size_t>(it - children_.begin());
}

// The end of the list is drawn last, which puts the window on top.
void Window::BringToTop() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        siblings.push_back(this);
        Invalidate();
    } else if (topLevel_) {
        NotifyHost();
    }
}

Rect Window::ScreenRect() const {
    Point origin = ClientToScreen({0, 0});
    return Rect::from_size(origin.x, origin.y, rect_.width(), rect_.height());
}

// Adds every rectangle origin up the chain; a child at (10,20) in a top-level window at (100,50)
// maps (0,0) to (110,70).
Point Window::ClientToScreen(Point p) const {
    for (const Window* w = this; w; w = w->parent_) {
        p.x += w->rect_.left;
        p.y += w->rect_.top;
    }
    return p;
}

Point Window::ScreenToClient(Point p) const {
    Point origin = ClientToScreen({0, 0});
    return {p.x - origin.x, p.y - origin.y};
}

void Window::Move(const Rect& rect) {
    if (rect == rect_) {
        return;
    }
    bool resized = rect.width() != rect_.width() || rect.height() != rect_.height();
    // The old area is invalidated, then the new one; OnSize runs only after a size change.
    Invalidate();
    rect_ = rect;
    if (topLevel_) {
        top_->dirty = ClientRect();
        NotifyHost();
    }
    Invalidate();
    if (resized) {
        OnSize();
    }
}

// Updates the position only; the size is kept and nothing is invalidated.
void Window::HostMovedTo(Point screen) {
    if (topLevel_) {
        rect_ = Rect::from_size(screen, rect_.size());
    }
}

void Window::SetText(std::wstring text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    if (topLevel_) {
        NotifyHost();
    }
}

void Window::Show(bool show) {
    if (show == visible_) {
        return;
    }
    if (!show) {
        // The area is marked either way, so whatever lies under a hidden window repaints.
        Invalidate();
    }
    visible_ = show;
    if (show) {
        Invalidate();
    }
    if (topLevel_) {
        NotifyHost();
    }
}

bool Window::IsShownOnScreen() const {
    for (const Window* w = this; w; w = w->parent_) {
        if (!w->visible_) {
            return false;
        }
        // A chain that ends at a window that is neither a child nor a top level is not on screen.
        if (!w->parent_ && !w->topLevel_) {
            return false;
        }
    }
    return true;
}

void Window::Enable(bool enable) {
    if (enable == enabled_) {
        return;
    }
    enabled_ = enable;
    // Releasing the capture also calls OnCaptureLost.
    if (!enable && HasCapture()) {
        ReleaseCapture();
    }
    Invalidate();
    if (topLevel_) {
        NotifyHost();
    }
}

void Window::SetIcon(std::wstring resourceName) {
    icon_ = std::move(resourceName);
    if (topLevel_) {
        NotifyHost();
    }
}

// Requires a top-level window; every caller checks topLevel_ first.
void Window::NotifyHost() {
    top_->host->Changed(*this);
}

void Window::Invalidate() {
    if (!IsCreated()) {
        return;
    }
    Window& top = TopLevel();
    if (!top.topLevel_) {
        return;
    }
    Point origin = ClientToScreen({0, 0});
    Point topOrigin = top.ClientToScreen({0, 0});
    // Shifts by the difference of the two screen origins: a child at screen (110,70) in a
    // top-level window at (100,50) marks its client rectangle moved by (10,20).
    InvalidateRect(ClientRect().translated(origin.x - topOrigin.x, origin.y - topOrigin.y));
}

void Window::InvalidateRect(const Rect& inTopLevel) {
    Window& top = TopLevel();
    Rect clipped = inTopLevel.intersected(top.ClientRect());
    if (clipped.is_empty()) {
        return;
    }
    // Repaint is scheduled only on the change from clean to dirty, so many invalidations lead to
    // one request.
    bool wasClean = top.top_->dirty.is_empty();
    top.top_->dirty = United(top.top_->dirty, clipped);
    if (wasClean) {
        top.top_->host->ScheduleRepaint(top);
    }
}

void Window::Update() {
    if (!IsCreated()) {
        return;
    }
    Window& top = TopLevel();
    if (top.topLevel_ && !top.top_->dirty.is_empty()) {
        top.top_->host->RepaintNow(top);
    }
}

void Window::SetCapture() {
    if (capture == this) {
        return;
    }
    Window* old = capture;
    // The new holder is set before the old one hears OnCaptureLost, so that handler already sees
    // the change.
    capture = this;
    if (IsCreated() && TopLevel().topLevel_) {
        TopLevel().top_->host->CaptureChanged(&TopLevel());
    }
    if (old) {
        old->OnCaptureLost();
    }
}

void Window::ReleaseCapture() {
    if (capture != this) {
        return;
    }
    capture = nullptr;
    if (host) {
        host->CaptureChanged(nullptr);
    }
    OnCaptureLost();
}

bool Window::HasCapture() const {
    return capture == this;
}
Window* Window::CaptureHolder() {
    return capture;
}

void Window::SetCursor(Cursor cursor) {
    CurrentHost().SetCursor(cursor);
}

void Window::SetFocus() {
    if (focus == this) {
        return;
    }
    Window* old = focus;
    focus = this;
    if (old) {
        old->OnFocusOut();
    }
    // If the old holder's OnFocusOut moved the focus elsewhere, this window gets no OnFocusIn.
    if (focus == this) {
        OnFocusIn();
    }
}

bool Window::HasFocus() const {
    return focus == this;
}
Window* Window::FocusHolder() {
    return focus;
}

void Window::BeginMoveDrag(const MouseEvent& press) {
    Window& top = TopLevel();
    if (top.topLevel_) {
        top.top_->host->BeginMoveDrag(top, press.screen);
    }
}

void Window::SetTimer(int timerId, unsigned milliseconds) {
    // Killing first keeps at most one source per timer id.
    KillTimer(timerId);
    auto* tag = new TimerTag{self_, timerId};
    timers_[timerId] =
        g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, FireTimer, tag, DeleteTimerTag);
}

void Window::KillTimer(int timerId) {
    auto it = timers_.find(timerId);
    if (it != timers_.end()) {
        g_source_remove(it->second);
        timers_.erase(it);
    }
}

// Does nothing for a top-level or detached window.
void Window::SendCommand(int code) {
    if (parent_) {
        parent_->OnCommand(id_, code, *this);
    }
}

void Window::PostCommand(int code) {
    // The raw this is safe here only because Post drops the work once the window is gone.
    Post([this, code] { SendCommand(code); });
}

void Window::SendScroll(Orientation orientation, int code, int position) {
    if (parent_) {
        parent_->OnScroll(*this, orientation, code, position);
    }
}

std::optional<uint32_t> Window::RequestBackgroundBrush() {
    if (!parent_) {
        return std::nullopt;
    }
    return parent_->OnBackgroundBrush(*this);
}

// The weak pointer is checked when the work runs, not when it is posted.
void Window::Post(std::function<void()> work) {
    std::weak_ptr<Window*> weak = self_;
    PostToUi([weak, work = std::move(work)] {
        auto alive = weak.lock();
        if (alive && *alive) {
            work();
        }
    });
}

// Default handlers do nothing; handlers returning bool answer false, so the event goes to the
// default handling or to the parent.
void Window::OnPaint(DeviceContext&) {}
bool Window::OnEraseBackground(DeviceContext&) {
    return false;
}
void Window::OnMouseDown(const MouseEvent&) {}
void Window::OnMouseUp(const MouseEvent&) {}
void Window::OnMouseMove(const MouseEvent&) {}
void Window::OnDoubleClick(const MouseEvent&) {}
bool Window::OnMouseWheel(const MouseEvent&, int) {
    return false;
}
bool Window::OnSetCursor() {
    return false;
}
void Window::OnCaptureLost() {}
bool Window::OnKeyDown(const KeyEvent&) {
    return false;
}
void Window::OnChar(wchar_t) {}
bool Window::OnPreTranslateKey(const KeyEvent&) {
    return false;
}
bool Window::OnDialogKey(const KeyEvent&) {
    return false;
}
void Window::OnTimer(int) {}
void Window::OnFocusIn() {}
void Window::OnFocusOut() {}
void Window::OnSize() {}
void Window::OnDestroy() {}
void Window::OnCommand(int, int, Window&) {}
void Window::OnScroll(Window&, Orientation, int, int) {}
std::optional<uint32_t> Window::OnBackgroundBrush(Window&) {
    return std::nullopt;
}

}  // namespace platform
