// A modal dialog made from a template: one placeholder child per template
// item until a control object is bound to it.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/window.h"

namespace platform {

class Dialog : public Window {
  public:
    // `owner` may be nullptr: the program's main window owns the dialog then.
    Dialog(const DialogTemplate& dialogTemplate, Window* owner);
    ~Dialog() override;

    // Creates the window, disables the owner, runs a nested loop until
    // EndDialog and returns its result (-1 when the loop could not run).
    int DoModal();
    void EndDialog(int result);
    bool IsRunning() const { return running_; }
    const DialogTemplate& Template() const { return template_; }

    // Items of the standard kinds are standard controls from the start;
    // the others are plain placeholders.
    // Puts `control` in place of the template item `id`, with the item's id,
    // rectangle, caption, tab stop, group start and enabled state. False when there is no such
    // item.
    bool BindItem(Window& control, int id);
    // The control of item `id` as a `T`; nullptr when there is none of
    // that type.
    template <class T>
    T* Item(int id) const {
        return dynamic_cast<T*>(Child(id));
    }

    // True: the layer focuses the first tab stop; false: the dialog did.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Asked before the window shows and before every pass of the modal
    // loop; false ends the run (before the show: the window never shows).
    virtual bool ContinueModal();

    void OnCommand(int id, int code, Window& from) override;
    bool OnDialogKey(const KeyEvent& e) override;

  private:
    // Tab: radio groups are one stop each, entered at the checked button.
    void FocusNextTabStop(bool backwards);
    // An arrow key on a radio button: the focus and the check go to the
    // group's next (or previous) button, round the ends. False when the
    // focus is not on a radio button of this dialog.
    bool MoveInRadioGroup(bool backwards);

    DialogTemplate template_;
    Window* requestedOwner_;
    std::vector<std::unique_ptr<Window>> placeholders_;
    bool running_ = false;
    int result_ = -1;
};

// The program's main window: the owner of dialogs created without one.
void SetMainWindow(Window* window);
Window* MainWindow();

}  // namespace platform
