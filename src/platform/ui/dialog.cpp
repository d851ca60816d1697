/*
 * Runs template dialogs modally and handles their keyboard navigation. DoModal centres the window
 * on its owner or on the screen and creates one child per template item. It takes the mouse
 * capture and disables the owner, then loops over the host's modal passes until EndDialog or
 * ContinueModal stops it. Afterwards it re-enables the owner, destroys the window and gives the
 * focus back if the old holder still lives. BindItem puts a caller's control in a placeholder's
 * place at the same child index. OnDialogKey routes Tab, Enter, Escape and the arrow keys, with
 * each radio group counted as one tab stop.
 */
#include "platform/ui/dialog.h"

#include <glib.h>

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/host.h"
#include "platform/ui/item_controls.h"
#include "platform/ui/loop.h"
#include "platform/ui/push_button.h"
#include "platform/ui/radio_group.h"

namespace platform {
namespace {

// Set by SetMainWindow; DoModal falls back to it when no owner was given.
Window* mainWindow = nullptr;

// The template kinds that Enter clicks instead of the OK button.
bool IsButtonKind(ItemKind kind) {
    return kind == ItemKind::OwnerDrawnButton || kind == ItemKind::PushButton;
}

bool CanTakeFocus(const Window& w) {
    return w.IsVisible() && w.IsEnabled();
}

// The buttons of `radio`'s group that can take the focus, in order.
std::vector<Window*> FocusableRadios(Window& radio) {
    std::vector<Window*> radios = RadioGroupOf(radio);
    // Hidden or disabled buttons are dropped, so neither Tab nor the arrows land on them.
    std::erase_if(radios, [](Window* r) { return !CanTakeFocus(*r); });
    return radios;
}

// Where Tab enters a radio group: at its checked button, at the first when
// none is checked; nullptr when no button of the group is a tab stop.
Window* GroupEntry(Window& radio) {
    std::vector<Window*> radios = FocusableRadios(radio);
    // Tab skips a whole group unless at least one of its usable buttons is a tab stop; the entry
    // button need not be one itself.
    if (std::none_of(radios.begin(), radios.end(), [](Window* r) { return r->IsTabStop(); })) {
        return nullptr;
    }
    auto checked = std::find_if(radios.begin(), radios.end(),
                                [](Window* r) { return AsRadio(r)->IsRadioChecked(); });
    // When the checked button is hidden or disabled it was filtered out, so the first usable
    // button becomes the entry.
    return checked != radios.end() ? *checked : radios.front();
}

}  // namespace

void SetMainWindow(Window* window) {
    mainWindow = window;
}
Window* MainWindow() {
    return mainWindow;
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, Window* owner)
    : template_(dialogTemplate), requestedOwner_(owner) {}

Dialog::~Dialog() {
    if (running_) {
        g_critical("a dialog was destroyed while its modal loop ran");
    }
    DestroyWindow();
}

int Dialog::DoModal() {
    Host& host = CurrentHost();
    int dpi = host.ScreenDpi();
    Window* owner = requestedOwner_ ? requestedOwner_ : MainWindow();
    // A dialog never owns itself; in that case it runs without an owner.
    if (owner == this) {
        owner = nullptr;
    }
    // An owner that is not yet created is ignored, and the dialog centres on the screen.
    Window* ownerTop = owner && owner->IsCreated() ? &owner->TopLevel() : nullptr;

    Size screen = host.ScreenSize();
    int w = DialogUnitsToPixelsX(template_.cx, dpi);
    int h = DialogUnitsToPixelsY(template_.cy, dpi);
    Rect centre = ownerTop ? ownerTop->ScreenRect() : Rect{0, 0, screen.width, screen.height};
    // For example, a 300x200 dialog over an 800x600 owner at (100,100) is placed at (350,300).
    Rect rect = Rect::from_size(centre.left + (centre.width() - w) / 2,
                                centre.top + (centre.height() - h) / 2, w, h);
    Show(false);
    CreateTopLevel(ownerTop, rect, {template_.caption, template_.onTop, template_.dropDown},
                   template_.title);
    placeholders_.clear();
    for (const DialogItem& item : template_.items) {
        std::unique_ptr<Window> placeholder = MakeItemControl(item);
        placeholder->CreateChild(*this, item.id,
                                 DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, dpi),
                                 item.caption);
        placeholder->SetTabStop(item.tabStop);
        placeholders_.push_back(std::move(placeholder));
    }

    // A modal run takes the mouse and the keyboard from whatever held them.
    if (Window* holder = CaptureHolder()) {
        holder->ReleaseCapture();
    }
    // The old focus is held by a weak handle, so restoring it after the run never touches a
    // destroyed window.
    Window* oldFocus = FocusHolder();
    auto oldFocusAlive = oldFocus ? oldFocus->WeakSelf() : std::weak_ptr<Window*>();
    // Only an owner that was enabled is re-enabled afterwards, so an owner that was already
    // disabled stays disabled.
    bool ownerWasEnabled = ownerTop && ownerTop->IsEnabled();
    if (ownerWasEnabled) {
        ownerTop->Enable(false);
    }

    running_ = true;
    // The result stays -1 when the run ends without EndDialog, for example when ContinueModal says
    // false or the host has nothing left to run.
    result_ = -1;
    ModalRunScope modalRun(this);
    if (OnInitDialog()) {
        FocusNextTabStop(false);
    }
    // Asked at the last moment before the window shows, and again before
    // each pass: a run that is not to go on never shows, or ends before
    // its first pass.
    if (running_ && !ContinueModal()) {
        running_ = false;
    }
    if (running_) {
        Show(true);
        host.ModalStarted(*this);
    }
    while (running_) {
        if (!ContinueModal()) {
            running_ = false;
            break;
        }
        // EndDialog wakes the main context, so a pass waiting for events returns and running_ is
        // checked again.
        if (!host.RunModalIteration()) {
            g_warning("a modal loop had nothing left to run");
            running_ = false;
            break;
        }
    }

    if (ownerWasEnabled) {
        ownerTop->Enable(true);
    }
    DestroyWindow();
    placeholders_.clear();
    if (auto alive = oldFocusAlive.lock(); alive && *alive) {
        (*alive)->SetFocus();
    }
    return result_;
}

void Dialog::EndDialog(int result) {
    result_ = result;
    running_ = false;
    g_main_context_wakeup(nullptr);
}

bool Dialog::BindItem(Window& control, int id) {
    // Only a placeholder that still has a parent matches; the erase below destroys it, so binding
    // the same id a second time returns false.
    auto it = std::find_if(placeholders_.begin(), placeholders_.end(),
                           [id](const auto& p) { return p->Id() == id && p->Parent(); });
    if (it == placeholders_.end()) {
        return false;
    }
    Window& placeholder = **it;
    // All of the placeholder's state is read before the erase destroys it.
    size_t index = IndexOfChild(placeholder);
    Rect rect = placeholder.WindowRect();
    std::wstring caption = placeholder.Text();
    bool tabStop = placeholder.IsTabStop();
    bool enabled = placeholder.IsEnabled();
    bool groupStart = placeholder.IsGroupStart();
    bool hadFocus = placeholder.HasFocus();
    placeholders_.erase(it);
    // The same child index keeps the control's place in the Tab order, which FocusNextTabStop
    // walks in child order.
    InsertChildAt(control, index);
    control.SetId(id);
    control.Move(rect);
    control.SetText(std::move(caption));
    control.SetTabStop(tabStop);
    control.SetGroupStart(groupStart);
    control.Enable(enabled);
    if (hadFocus) {
        control.SetFocus();
    }
    return true;
}

bool Dialog::OnInitDialog() {
    return true;
}
void Dialog::OnOK() {
    EndDialog(kIdOk);
}
void Dialog::OnCancel() {
    EndDialog(kIdCancel);
}
bool Dialog::ContinueModal() {
    return running_;
}

void Dialog::OnCommand(int id, int code, Window&) {
    // By default only clicks on the OK and Cancel ids end the dialog; other commands are ignored.
    if (code != kClicked) {
        return;
    }
    if (id == kIdOk) {
        OnOK();
    } else if (id == kIdCancel) {
        OnCancel();
    }
}

bool Dialog::OnDialogKey(const KeyEvent& e) {
    switch (e.key) {
        case kKeyTab:
            FocusNextTabStop((e.modifiers & kModShift) != 0);
            return true;
        case kKeyReturn:
        case kKeyKeypadEnter: {
            // Enter clicks the focused button, else the OK button.
            Window* focused = FocusHolder();
            bool focusedButton = false;
            if (focused && focused->Parent() == this) {
                // The focused child counts as a button when its id matches a template item of a
                // button kind.
                for (const DialogItem& item : template_.items) {
                    if (item.id == focused->Id() && IsButtonKind(item.kind)) {
                        focusedButton = true;
                    }
                }
            }
            if (focusedButton && focused->IsEnabled()) {
                // ButtonWindow and PushButton are clicked directly so that their own Click runs;
                // any other button-kind control is passed to OnCommand as a click.
                if (auto* button = dynamic_cast<ButtonWindow*>(focused)) {
                    button->Click();
                } else if (auto* push = dynamic_cast<PushButton*>(focused)) {
                    push->Click();
                } else {
                    OnCommand(focused->Id(), kClicked, *focused);
                }
            } else {
                // Without an OK child, the dialog itself stands as the sender.
                Window* ok = Child(kIdOk);
                OnCommand(kIdOk, kClicked, ok ? *ok : *this);
            }
            return true;
        }
        case kKeyLeft:
        case kKeyUp:
        case kKeyRight:
        case kKeyDown:
            // Arrows are consumed only on this dialog's radio buttons; otherwise false leaves them
            // to the focused control.
            return MoveInRadioGroup(e.key == kKeyLeft || e.key == kKeyUp);
        case kKeyEscape: {
            Window* cancel = Child(kIdCancel);
            OnCommand(kIdCancel, kClicked, cancel ? *cancel : *this);
            return true;
        }
        default:
            return false;
    }
}

void Dialog::FocusNextTabStop(bool backwards) {
    // The next tab stop in child order from the focused control, round the
    // end; a radio group is one stop, and the group being left is skipped.
    const std::vector<Window*>& children = Children();
    if (children.empty()) {
        return;
    }
    Window* focused = FocusHolder();
    std::vector<Window*> leaving;
    // The buttons of the group being left are skipped, so Tab moves past the group and does not
    // stop in it again.
    if (AsRadio(focused) && focused->Parent() == this) {
        leaving = RadioGroupOf(*focused);
    }
    const size_t count = children.size();
    const size_t found = static_cast<size_t>(std::find(children.begin(), children.end(), focused) -
                                             children.begin());
    // Without a focused control, from just before the first (or after the
    // last) child.
    const size_t from = found < count ? found : (backwards ? 0 : count - 1);
    // The steps visit every child once, the last one returning to the focused child itself.
    for (size_t step = 1; step <= count; ++step) {
        const size_t i = backwards ? (from + count - step) % count : (from + step) % count;
        Window* child = children[i];
        Window* stop = nullptr;
        if (AsRadio(child)) {
            bool inLeaving = std::find(leaving.begin(), leaving.end(), child) != leaving.end();
            // A radio button becomes the stop only when it is its group's entry, so each group
            // counts as one stop.
            if (!inLeaving && GroupEntry(*child) == child) {
                stop = child;
            }
        } else if (child->IsTabStop() && CanTakeFocus(*child)) {
            stop = child;
        }
        if (stop) {
            stop->SetFocus();
            stop->Invalidate();
            return;
        }
    }
}

bool Dialog::MoveInRadioGroup(bool backwards) {
    Window* radio = FocusHolder();
    if (!AsRadio(radio) || radio->Parent() != this) {
        return false;
    }
    std::vector<Window*> radios = FocusableRadios(*radio);
    auto it = std::find(radios.begin(), radios.end(), radio);
    // A focused radio button that cannot take the focus is not in the list; the key is still
    // consumed.
    if (it == radios.end()) {
        return true;
    }
    size_t at = static_cast<size_t>(it - radios.begin());
    // Wraps round: from the last of 3 buttons, forward goes to index 0; from index 0, backward
    // goes to index 2.
    Window* next =
        radios[backwards ? (at + radios.size() - 1) % radios.size() : (at + 1) % radios.size()];
    // The check moves with the focus, as a click would move it.
    next->SetFocus();
    // The button is clicked only when it is unchecked, so moving onto the checked one clicks
    // nothing.
    if (!AsRadio(next)->IsRadioChecked()) {
        AsRadio(next)->ClickRadio();
    }
    return true;
}

}  // namespace platform
