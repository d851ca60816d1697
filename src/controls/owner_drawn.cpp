/*
 * Shared helpers for the owner-drawn controls. The hover functions work on a pair of flags the
 * control owns: the set-cursor request or the first mouse move turns the hover look on, a move
 * outside the client rectangle or a lost capture turns it off, and each change repaints.
 * HoverButton runs them before the base button's own handling. LoadResourceImage picks the
 * resource type from the name's prefix, and PaintDoubleBuffered gives drawing code a memory
 * context with a transparent text background, copied out once drawing is done.
 */
#include "controls/owner_drawn.h"

bool HoverOnSetCursor(platform::Window& control, bool& hover) {
    platform::Window::SetCursor(platform::Cursor::Hand);
    hover = true;
    control.Invalidate();
    return true;
}

void HoverOnMouseMove(platform::Window& control, const platform::MouseEvent& e, bool& hover,
                      bool& tracking) {
    if (!tracking) {
        hover = true;
        tracking = true;
        // Holding the capture keeps mouse moves coming after the pointer leaves the control, which
        // is how the exit below gets seen at all.
        control.SetCapture();
        control.Invalidate();
    } else if (!control.ClientRect().contains(e.pos)) {
        hover = false;
        tracking = false;
        control.Invalidate();
        control.ReleaseCapture();
    }
}

void HoverOnCaptureLost(platform::Window& control, bool& hover, bool& tracking) {
    // When neither flag is set nothing changes and nothing is repainted.
    if (hover || tracking) {
        hover = false;
        tracking = false;
        control.Invalidate();
    }
}

bool HoverButton::OnSetCursor() {
    return HoverOnSetCursor(*this, m_hover);
}

void HoverButton::OnMouseMove(const platform::MouseEvent& e) {
    HoverOnMouseMove(*this, e, m_hover, m_tracking);
    ButtonWindow::OnMouseMove(e);
}

void HoverButton::OnCaptureLost() {
    HoverOnCaptureLost(*this, m_hover, m_tracking);
    ButtonWindow::OnCaptureLost();
}

bool IsRepeatedClickKey(const platform::KeyEvent& e) {
    return e.repeat && (e.key == platform::kKeySpace || e.key == platform::kKeyReturn ||
                        e.key == platform::kKeyKeypadEnter);
}

bool LoadResourceImage(CxImage& image, const wchar_t* name) {
    if (!name) {
        return false;
    }
    std::wstring_view n(name);
    if (n.substr(0, 3) == L"IDP") {
        return ReadImageResource(image, n, L"PNG", 4);
    }
    if (n.substr(0, 3) == L"IDJ") {
        return ReadImageResource(image, n, L"JPG", 3);
    }
    return false;
}

void PaintDoubleBuffered(platform::DeviceContext& target, int width, int height,
                         const std::function<void(platform::DeviceContext&)>& draw) {
    if (width <= 0 || height <= 0) {
        return;
    }
    platform::DeviceContext memory = platform::DeviceContext::CreateMemory(width, height);
    // A zero or negative size, or a memory context that cannot be made, skips the paint, and
    // target keeps what it had.
    if (!memory.ok()) {
        return;
    }
    memory.SetBkMode(platform::BackgroundMode::Transparent);
    draw(memory);
    target.BitBlt(0, 0, width, height, memory, 0, 0);
}
