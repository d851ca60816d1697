/*
 * Hosts each top-level Window in a GTK window: a fixed layer holding a drawing area that shows the
 * window's back buffer, with native widgets placed above it. Attach builds and wires one Native
 * record per Window, and Changed, Detach, the repaint calls and NativeLayer look it up in
 * natives_. GDK pointer, wheel and key events are translated into the layer's dispatch calls, and
 * configure events report where the desktop put the window. The host also keeps at most one seat
 * grab, for a drop-down list, and sets one cursor on every area. It answers screen size and DPI,
 * which FixScreen can pin.
 */
#include "platform/ui/gtk_host.h"

#include <gtk/gtk.h>

#include <string>

#include "platform/gfx/font.h"
#include "platform/text/codecs.h"
#include "platform/ui/back_buffer.h"
#include "platform/ui/drop.h"
#include "platform/ui/input_routing.h"
#include "platform/ui/top_level.h"
#include "platform/ui/window.h"

namespace platform {

void InitGtkForCairo(int* argc, char*** argv) {
    // GDK is told not to use GL only while gtk_init runs, and only when the environment sets
    // nothing itself. A value the user set is left alone, and afterwards the environment is as it
    // was found.
    const bool ours = g_getenv("GDK_GL") == nullptr;
    if (ours)
        g_setenv("GDK_GL", "disable", TRUE);
    gtk_init(argc, argv);
    if (ours)
        g_unsetenv("GDK_GL");
}

struct GtkHost::Native {
    GtkHost* host = nullptr;
    Window* top = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    GtkWidget* layer = nullptr;  // holds the area and, above it, native widgets
    BackBuffer buffer;
    // The time and button of the latest input are kept so BeginMoveDrag can hand the window
    // manager the event that started the drag.
    guint32 lastEventTime = GDK_CURRENT_TIME;
    int lastButton = 1;
    // Where the window was last put or found on the screen, so that only a
    // new position moves it.
    std::optional<Point> placed;
    // Set by the first draw. IsDrawn reports it.
    bool drawn = false;
};

namespace {

// Only Shift, Control and Alt (Mod1) are passed on. Every other modifier bit is dropped.
unsigned Modifiers(guint state) {
    unsigned m = 0;
    if (state & GDK_SHIFT_MASK) {
        m |= kModShift;
    }
    if (state & GDK_CONTROL_MASK) {
        m |= kModControl;
    }
    if (state & GDK_MOD1_MASK) {
        m |= kModAlt;
    }
    return m;
}

// Buttons past 3, such as side buttons 8 and 9, become None.
MouseButton ButtonOf(guint button) {
    switch (button) {
        case 1:
            return MouseButton::Left;
        case 2:
            return MouseButton::Middle;
        case 3:
            return MouseButton::Right;
        default:
            return MouseButton::None;
    }
}

Point PointOf(double x, double y) {
    // Truncates toward zero: 12.7 becomes 12.
    return {static_cast<int>(x), static_cast<int>(y)};
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* n = static_cast<GtkHost::Native*>(data);
    // Called on every draw. A grab that waited for the surface to become viewable is taken here,
    // and once the grab holds, the call does nothing.
    n->host->UpdateGrab();  // the first draw: the window can be grabbed now
    cairo_set_source_surface(cr, n->buffer.Render(*n->top), 0, 0);
    cairo_paint(cr);
    n->drawn = true;
    return TRUE;
}

gboolean OnButton(GtkWidget*, GdkEventButton* e, gpointer data) {
    auto* n = static_cast<GtkHost::Native*>(data);
    n->lastEventTime = e->time;
    n->lastButton = static_cast<int>(e->button);
    MouseAction action;
    // For a double click GDK sends press, release, press, 2-button press, release. The layer
    // therefore sees Down, Up, Down, DoubleClick, Up. Triple presses fall to the default and are
    // swallowed.
    switch (e->type) {
        case GDK_BUTTON_PRESS:
            action = MouseAction::Down;
            break;
        case GDK_2BUTTON_PRESS:
            action = MouseAction::DoubleClick;
            break;
        case GDK_BUTTON_RELEASE:
            action = MouseAction::Up;
            break;
        default:
            return TRUE;
    }
    DispatchMouse(*n->top, action, PointOf(e->x, e->y), ButtonOf(e->button), Modifiers(e->state));
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer data) {
    auto* n = static_cast<GtkHost::Native*>(data);
    n->lastEventTime = e->time;
    DispatchMouse(*n->top, MouseAction::Move, PointOf(e->x, e->y), MouseButton::None,
                  Modifiers(e->state));
    return TRUE;
}

gboolean OnLeave(GtkWidget*, GdkEventCrossing* e, gpointer data) {
    auto* n = static_cast<GtkHost::Native*>(data);
    // Crossings caused by grabs, such as a drop-down's grab starting or ending, are not treated as
    // the pointer leaving. FALSE lets GTK handle the event too.
    if (e->mode == GDK_CROSSING_NORMAL) {
        DispatchPointerLeave(*n->top, PointOf(e->x, e->y));
    }
    return FALSE;
}

// A native widget with the keyboard focus (an edit) types every key but the
// dialog keys, which stay the layer's; a window disabled under a modal run
// types nothing.
bool NativeWidgetTakesKey(GtkHost::Native& n, guint keyval) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(n.window));
    // The layer keeps the key when nothing has focus, when the drawing area itself has focus, or
    // when the top-level is disabled.
    if (!focus || focus == n.area || !n.top->IsEnabled()) {
        return false;
    }
    switch (keyval) {
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_Escape:
            return false;
        default:
            return true;
    }
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
    auto* n = static_cast<GtkHost::Native*>(data);
    n->lastEventTime = e->time;
    int notches = 0;
    // Up is +1 notch and down is -1. Left, right and smooth scrolling are not handled here and go
    // back to GTK.
    if (e->direction == GDK_SCROLL_UP) {
        notches = 1;
    } else if (e->direction == GDK_SCROLL_DOWN) {
        notches = -1;
    } else {
        return FALSE;
    }
    DispatchWheel(*n->top, PointOf(e->x, e->y), notches, Modifiers(e->state));
    return TRUE;
}

// The desktop moved the window (a drag by its surface, the window manager):
// the layer learns where its surface lies now.
gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
    auto* n = static_cast<GtkHost::Native*>(data);
    GdkWindow* surface = gtk_widget_get_window(n->area);
    // Before the area is realized there is no surface to measure.
    if (!surface) {
        return FALSE;
    }
    // Only the normal place counts: a minimised or maximised window keeps
    // the place it will come back to.
    const int away =
        GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN;
    GdkWindow* frame = gtk_widget_get_window(widget);
    if (frame && (gdk_window_get_state(frame) & away) != 0) {
        return FALSE;
    }
    int x = 0, y = 0;
    // The origin is that of the drawing area, not the frame, so the reported point is the client
    // area's place on the screen.
    gdk_window_get_origin(surface, &x, &y);
    // Recording the point means ApplyGeometry will not move the window back to where the desktop
    // just put it.
    n->placed = Point{x, y};
    n->top->HostMovedTo({x, y});
    return FALSE;
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkHost::Native*>(data)->host->UpdateGrab();
    return FALSE;
}

gboolean OnWindowKey(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* n = static_cast<GtkHost::Native*>(data);
    // GDK does not flag the display's repeats: they are presses without a
    // release between.
    const bool repeat = n->host->Keys().Press(e->hardware_keycode);
    if (NativeWidgetTakesKey(*n, e->keyval)) {
        // FALSE lets GTK deliver the key to the focused native widget.
        return FALSE;
    }
    n->lastEventTime = e->time;
    KeyEvent key;
    // Shift+Tab arrives as ISO_Left_Tab. It is mapped to Tab with Shift set, so the layer sees one
    // key.
    key.key = e->keyval == GDK_KEY_ISO_Left_Tab ? GDK_KEY_Tab : e->keyval;
    key.modifiers = Modifiers(e->state);
    key.repeat = repeat;
    if (e->keyval == GDK_KEY_ISO_Left_Tab) {
        key.modifiers |= kModShift;
    }
    gunichar ch = gdk_keyval_to_unicode(e->keyval);
    // Only printable characters are kept: control characters, 0x7f, and anything typed with
    // Control or Alt carry no character. Ctrl+A is a key without ch.
    if (ch >= 0x20 && ch != 0x7f && !(key.modifiers & (kModControl | kModAlt))) {
        key.ch = static_cast<wchar_t>(ch);
    }
    DispatchKey(*n->top, key);
    return TRUE;
}

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* e, gpointer data) {
    // FALSE so the release also reaches any focused native widget.
    static_cast<GtkHost::Native*>(data)->host->Keys().Release(e->hardware_keycode);
    return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
    // Releases that happen while another window has focus are never seen. Forgetting the held keys
    // keeps the next press from counting as a repeat.
    static_cast<GtkHost::Native*>(data)->host->Keys().Forget();
    return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    // The desktop's close button asks like Escape does; the window decides.
    auto* n = static_cast<GtkHost::Native*>(data);
    // TRUE stops GTK from destroying the window. Whether it closes is up to the window's cancel
    // handling.
    n->top->OnCommand(kIdCancel, kClicked, *n->top);
    return TRUE;
}

void ApplyIcon(GtkHost::Native& n) {
    const std::wstring& icon = n.top->Icon();
    if (icon.empty()) {
        return;
    }
    std::string path = "/plakato/ICON/" + ToUtf8(icon);
    // A missing resource leaves the current icon in place.
    if (GdkPixbuf* pixbuf = gdk_pixbuf_new_from_resource(path.c_str(), nullptr)) {
        gtk_window_set_icon(GTK_WINDOW(n.window), pixbuf);
        g_object_unref(pixbuf);
    }
}

void ApplyGeometry(GtkHost::Native& n) {
    const Rect& r = n.top->WindowRect();
    // Both the area and the window are kept at least one pixel each way, so an empty WindowRect
    // still gives a 1×1 window.
    gtk_widget_set_size_request(n.area, std::max(r.width(), 1), std::max(r.height(), 1));
    gtk_window_resize(GTK_WINDOW(n.window), std::max(r.width(), 1), std::max(r.height(), 1));
    // Only a position that differs from the one last put or found moves the window, so repeated
    // Changed calls do not fight the desktop.
    if (n.placed != r.top_left()) {
        n.placed = r.top_left();
        gtk_window_move(GTK_WINDOW(n.window), r.left, r.top);
    }
}

GdkCursor* MakeCursor(GdkDisplay* display, Cursor cursor) {
    switch (cursor) {
        case Cursor::Hand: {
            // The program's own hand, hot spot at the finger tip.
            if (GdkPixbuf* pixbuf = gdk_pixbuf_new_from_resource("/plakato/CURSOR/132", nullptr)) {
                GdkCursor* c = gdk_cursor_new_from_pixbuf(display, pixbuf, 10, 1);
                g_object_unref(pixbuf);
                return c;
            }
            // Without the resource, the theme's pointer cursor is used.
            return gdk_cursor_new_from_name(display, "pointer");
        }
        case Cursor::IBeam:
            return gdk_cursor_new_from_name(display, "text");
        case Cursor::Wait:
            return gdk_cursor_new_from_name(display, "wait");
        case Cursor::Arrow:
            break;
    }
    return gdk_cursor_new_from_name(display, "default");
}

}  // namespace

GtkHost::GtkHost() {
    // The DPI is taken from the screen (or a fixed value) when the host is created.
    SetHost(this);
    SetScreenDpi(ScreenDpi());
}

GtkHost::~GtkHost() {
    // The grab is released before the windows are destroyed.
    if (grabbed_) {
        ReleaseGrab();
    }
    for (auto& [top, native] : natives_) {
        gtk_widget_destroy(native->window);
        delete native;
    }
    SetHost(nullptr);
}

void GtkHost::FixScreen(Size size, int dpi) {
    fixedSize_ = size;
    fixedDpi_ = dpi;
    SetScreenDpi(dpi);
}

void GtkHost::Attach(Window& top) {
    auto* n = new Native;
    n->host = this;
    n->top = &top;
    // A drop-down list is placed exactly, above everything, without the
    // window manager.
    n->window = gtk_window_new(top.Style().dropDown ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(n->window);
    if (top.Style().dropDown) {
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_COMBO);
    }
    gtk_window_set_decorated(window, top.Style().decorated);
    gtk_window_set_keep_above(window, top.Style().onTop);
    // The size is always WindowRect's, applied by ApplyGeometry, never the user's.
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_title(window, ToUtf8(top.Text()).c_str());
    if (Window* owner = top.Owner()) {
        // Transient only if the owner's top-level already has a native window here. This keeps the
        // new window above its owner.
        if (auto it = natives_.find(&owner->TopLevel()); it != natives_.end()) {
            gtk_window_set_transient_for(window, GTK_WINDOW(it->second->window));
        }
    }
    n->area = gtk_drawing_area_new();
    // The area asks for pointer, button, leave and scroll events. Key events go to the GTK window
    // instead.
    gtk_widget_add_events(n->area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                       GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK |
                                       GDK_SCROLL_MASK);
    n->layer = gtk_fixed_new();
    // With the area at 0,0 of the layer, area coordinates are the top-level's client coordinates.
    gtk_fixed_put(GTK_FIXED(n->layer), n->area, 0, 0);
    gtk_container_add(GTK_CONTAINER(n->window), n->layer);
    g_signal_connect(n->area, "draw", G_CALLBACK(OnDraw), n);
    g_signal_connect(n->area, "button-press-event", G_CALLBACK(OnButton), n);
    g_signal_connect(n->area, "button-release-event", G_CALLBACK(OnButton), n);
    g_signal_connect(n->area, "motion-notify-event", G_CALLBACK(OnMotion), n);
    g_signal_connect(n->area, "leave-notify-event", G_CALLBACK(OnLeave), n);
    g_signal_connect(n->window, "key-press-event", G_CALLBACK(OnWindowKey), n);
    g_signal_connect(n->window, "key-release-event", G_CALLBACK(OnKeyRelease), n);
    g_signal_connect(n->window, "focus-out-event", G_CALLBACK(OnFocusOut), n);
    g_signal_connect(n->window, "delete-event", G_CALLBACK(OnDelete), n);
    g_signal_connect(n->area, "scroll-event", G_CALLBACK(OnScroll), n);
    g_signal_connect(n->window, "configure-event", G_CALLBACK(OnConfigure), n);
    g_signal_connect(n->window, "map-event", G_CALLBACK(OnMapped), n);
    InstallGtkDropTarget(n->area, top);
    natives_[&top] = n;
    ApplyGeometry(*n);
    ApplyIcon(*n);
    gtk_widget_show(n->area);
    gtk_widget_show(n->layer);
    if (top.IsVisible()) {
        // The area and layer are always shown. Whether the window appears depends on the Window's
        // visibility, and Changed shows or hides it later.
        gtk_widget_show(n->window);
    }
}

void GtkHost::Detach(Window& top) {
    auto it = natives_.find(&top);
    if (it == natives_.end()) {
        return;
    }
    Native* n = it->second;
    // The entry is erased first, so lookups made while the GTK window is torn down no longer find
    // it.
    natives_.erase(it);
    if (grabbed_ == &top) {
        ReleaseGrab();
    }
    gtk_widget_destroy(n->window);
    delete n;
}

void GtkHost::Changed(Window& top) {
    auto it = natives_.find(&top);
    if (it == natives_.end()) {
        return;
    }
    Native& n = *it->second;
    ApplyGeometry(n);
    gtk_window_set_title(GTK_WINDOW(n.window), ToUtf8(top.Text()).c_str());
    ApplyIcon(n);
    if (top.IsVisible()) {
        gtk_widget_show(n.window);
        // Each change to a visible window asks the window manager to raise it as well.
        gtk_window_present(GTK_WINDOW(n.window));
    } else {
        gtk_widget_hide(n.window);
    }
}

bool GtkHost::IsDrawn(Window& top) const {
    auto it = natives_.find(&top);
    return it != natives_.end() && it->second->drawn;
}

void GtkHost::ScheduleRepaint(Window& top) {
    if (auto it = natives_.find(&top); it != natives_.end()) {
        gtk_widget_queue_draw(it->second->area);
    }
}

void GtkHost::RepaintNow(Window& top) {
    auto it = natives_.find(&top);
    if (it == natives_.end()) {
        return;
    }
    // Renders into the back buffer immediately. The area then only copies the buffer to the screen
    // on its next draw.
    it->second->buffer.Render(top);
    gtk_widget_queue_draw(it->second->area);
}

void GtkHost::SetCursor(Cursor cursor) {
    // One cursor is kept for all windows, so repeating the current one does nothing.
    if (cursor == cursor_) {
        return;
    }
    cursor_ = cursor;
    GdkDisplay* display = gdk_display_get_default();
    GdkCursor* c = MakeCursor(display, cursor);
    for (auto& [top, n] : natives_) {
        // An area not yet realized is skipped and gets a cursor only from a later change.
        if (GdkWindow* w = gtk_widget_get_window(n->area)) {
            gdk_window_set_cursor(w, c);
        }
    }
    if (c) {
        g_object_unref(c);
    }
}

void GtkHost::CaptureChanged(Window* top) {
    // While a button is held X keeps sending the pointer to the window it
    // went down in; hover capture ends with the leave event, which the
    // layer turns into a last move for the holder. A drop-down list needs
    // more: a press anywhere, also outside the program, must reach it, and
    // so must its keys.
    wantedGrab_ = top && top->Style().dropDown ? top : nullptr;
    UpdateGrab();
}

void GtkHost::UpdateGrab() {
    // A grab held for a window that is no longer wanted is dropped first.
    if (grabbed_ && grabbed_ != wantedGrab_) {
        ReleaseGrab();
    }
    if (!wantedGrab_ || grabbed_) {
        return;
    }
    auto it = natives_.find(wantedGrab_);
    GdkWindow* surface = it != natives_.end() ? gtk_widget_get_window(it->second->area) : nullptr;
    if (!surface || !gdk_window_is_viewable(surface)) {
        // OnMapped and OnDraw call again once the window shows.
        return;  // tried again once it is on the screen
    }
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(surface));
    // All capabilities with owner_events FALSE: every pointer and key event goes to the list's
    // surface, including presses outside the program.
    if (gdk_seat_grab(seat, surface, GDK_SEAT_CAPABILITY_ALL, FALSE, nullptr, nullptr, nullptr,
                      nullptr) == GDK_GRAB_SUCCESS) {
        // grabbed_ is set only on success. A failed grab is tried again at the next map, draw or
        // capture change.
        grabbed_ = wantedGrab_;
    }
}

void GtkHost::ReleaseGrab() {
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
    grabbed_ = nullptr;
}

void GtkHost::BeginMoveDrag(Window& top, Point screen) {
    if (auto it = natives_.find(&top); it != natives_.end()) {
        Native& n = *it->second;
        // Uses the button and time of the last input event, defaulting to button 1 and the current
        // time.
        gtk_window_begin_move_drag(GTK_WINDOW(n.window), n.lastButton, screen.x, screen.y,
                                   n.lastEventTime);
    }
}

GtkWidget* GtkHost::NativeLayer(Window& top) {
    auto it = natives_.find(&top);
    return it == natives_.end() ? nullptr : it->second->layer;
}

Size GtkHost::ScreenSize() {
    // A size fixed by FixScreen overrides the monitor.
    if (fixedSize_) {
        return *fixedSize_;
    }
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!monitor && display) {
        // Without a primary monitor, the first monitor is used.
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (!monitor) {
        // With no display or monitor at all, the answer is 1024×768.
        return {1024, 768};
    }
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    return {geometry.width, geometry.height};
}

int GtkHost::ScreenDpi() {
    if (fixedDpi_) {
        return *fixedDpi_;
    }
    GdkScreen* screen = gdk_screen_get_default();
    double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
    if (dpi <= 0) {
        dpi = 96;
    }
    // An unknown or non-positive resolution counts as 96. Otherwise it is rounded to the nearest
    // integer: 120.4 becomes 120, 120.5 becomes 121.
    return static_cast<int>(dpi + 0.5);
}

bool GtkHost::RunModalIteration() {
    // Blocks until at least one event source has been dispatched, and always reports true.
    g_main_context_iteration(nullptr, TRUE);
    return true;
}

}  // namespace platform
