/*
 * Steps a spin by sending kDeltaPos to the parent while delta_ holds the step. A held arrow steps
 * once in BeginHold; the repeat timer then waits the desktop's delay, switches to the repeat
 * interval and steps on each tick while the pointer stays over the arrow. EndHold, a lost capture,
 * or a control found disabled or hidden on a tick stops it. Without a display the mouse and key
 * handlers here drive the same hold.
 */
#include "platform/ui/spin_control.h"

#include "platform/gfx/device_context.h"
#include "platform/ui/notify.h"

namespace platform {
namespace {

constexpr int kRepeatTimer = 1;

}  // namespace

SpinControl::SpinControl() {
    SetTabStop(true);
}

void SpinControl::PressByUser(int delta) {
    if (!IsEnabled()) {
        return;
    }
    // delta_ is set only around the send, so Delta() gives 0 outside the notification.
    delta_ = delta;
    SendCommand(kDeltaPos);
    delta_ = 0;
}

void SpinControl::BeginHold(int delta) {
    // An earlier hold is ended first, so at most one repeat timer runs.
    EndHold();
    if (!IsEnabled()) {
        return;
    }
    holdDelta_ = delta;
    holdOver_ = true;
    repeating_ = false;
    // The timer is set before the first step, so an EndHold in the parent's answer already finds
    // it and kills it.
    SetTimer(kRepeatTimer, Repeat().delay);
    // The parent may disable or end the spin in its answer to the step.
    auto alive = WeakSelf().lock();
    PressByUser(delta);
    if (*alive && !IsEnabled()) {
        EndHold();
    }
}

void SpinControl::SetHoldOver(bool over) {
    holdOver_ = over;
}

void SpinControl::EndHold() {
    if (holdDelta_ != 0) {
        KillTimer(kRepeatTimer);
    }
    holdDelta_ = 0;
    holdOver_ = false;
    repeating_ = false;
}

void SpinControl::OnTimer(int timerId) {
    if (timerId != kRepeatTimer) {
        return;
    }
    // The hold may have ended, or the control been disabled or hidden, since the timer was set;
    // the timer then stops here.
    if (!IsHeld() || !IsEnabled() || !IsShownOnScreen()) {
        EndHold();
        return;
    }
    // The first tick comes after the delay; it rearms the timer with the shorter interval, and
    // later ticks only step.
    if (!repeating_) {
        repeating_ = true;
        SetTimer(kRepeatTimer, Repeat().interval);
    }
    // Off the arrow the ticks keep coming but step nothing, so coming back resumes at once.
    if (holdOver_) {
        int delta = holdDelta_;
        PressByUser(delta);
    }
}

Rect SpinControl::ArrowRect(int delta) const {
    Rect all = ClientRect();
    // The upper half is -1, the lower +1; a top of 0 and a height of 21 put the middle at 10, so
    // the up arrow is rows 0 to 10 and the down arrow 10 to 21.
    int middle = all.top + all.height() / 2;
    return delta < 0 ? Rect{all.left, all.top, all.right, middle}
                     : Rect{all.left, middle, all.right, all.bottom};
}

void SpinControl::OnMouseDown(const MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        SetFocus();
        SetCapture();
        // A press anywhere outside the upper half holds the down arrow.
        BeginHold(ArrowRect(-1).contains(e.pos) ? -1 : 1);
    }
}

void SpinControl::OnMouseMove(const MouseEvent& e) {
    if (IsHeld()) {
        // Only the arrow first pressed counts; moving onto the other arrow pauses the steps
        // instead of switching.
        SetHoldOver(ArrowRect(holdDelta_).contains(e.pos));
    }
}

void SpinControl::OnMouseUp(const MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        EndHold();
        if (HasCapture()) {
            ReleaseCapture();
        }
    }
}

void SpinControl::OnDoubleClick(const MouseEvent& e) {
    OnMouseDown(e);
}

void SpinControl::OnCaptureLost() {
    EndHold();
}

bool SpinControl::OnKeyDown(const KeyEvent& e) {
    if (e.key == kKeyUp || e.key == kKeyDown) {
        // Each key-down steps once and never starts the hold timer.
        PressByUser(e.key == kKeyUp ? -1 : 1);
        return true;
    }
    return false;
}

void SpinControl::PaintModel(DeviceContext& dc) {
    Rect up = ArrowRect(-1);
    Rect down = ArrowRect(1);
    for (const Rect& half : {up, down}) {
        dc.FillSolidRect(half, 0x7A7A7A);
        dc.FillSolidRect(half.shrunken(1), 0xE1E1E1);
    }
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextColor(IsEnabled() ? 0x000000 : 0x808080);
    dc.DrawText(L"\u25B4", up, kTextSingleLine | kTextVCenter | kTextCenter);
    dc.DrawText(L"\u25BE", down, kTextSingleLine | kTextVCenter | kTextCenter);
}

}  // namespace platform
