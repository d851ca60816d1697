// The single-line edit field, a standard control. On a display it is a
// native entry placed over the window's drawing at the field's text area;
// the layer draws the rest of the field (its border, and whatever a subclass
// puts around the text area). Without a display (the off-screen host) the
// field keeps its text itself and takes the injected keys, so tests can type
// into it. A field the user is not typing into shows the start of its text,
// and a read-only one shows no caret.
#pragma once
#include <string>

#include "platform/gfx/color.h"
#include "platform/ui/standard_control.h"

namespace platform {

class DeviceContext;

// OnCommand code: the text of an edit changed.
constexpr int kEditChange = 0x0300;

class EditControl : public StandardControl {
  public:
    // The frame round the text area, on every side.
    static constexpr int kBorder = 2;

    EditControl();

    // Sends kEditChange to the parent when the text changes, unless a
    // ChangesHeld is alive.
    void SetText(std::wstring text) override;
    size_t Caret() const { return caret_; }
    // Text typed by the user (keys here, or the native entry), the caret
    // after it.
    void UserEdited(std::wstring text, size_t caret);

    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }
    void SetFont(const Font& font) override;
    // The colours of the text area while editable and while read-only.
    void SetColors(COLORREF text, COLORREF background);
    void SetReadOnlyColors(COLORREF text, COLORREF background);
    COLORREF TextColor() const { return readOnly_ ? readOnlyText_ : textColor_; }
    COLORREF BackgroundColor() const { return readOnly_ ? readOnlyBackground_ : background_; }

    // Where the text line goes, in window coordinates; worked out again
    // whenever the size or the font changes. A single-line field takes no
    // formatting rectangle: its text runs across the whole area.
    const Rect& TextArea();

    void OnPaint(DeviceContext& dc) override;
    void OnSize() override;
    void OnMouseDown(const MouseEvent& e) override;
    bool OnSetCursor() override;
    bool OnKeyDown(const KeyEvent& e) override;
    void OnChar(wchar_t ch) override;
    void OnFocusOut() override;

  protected:
    // The text area for the current size and font: by default the window
    // inside the border.
    virtual Rect CalcTextArea();
    // Paints the field outside its text area: by default the border.
    virtual void PaintFrame(DeviceContext& dc);
    void RecalcFrame();
    // Works the text area out when the size changed since the last time.
    void EnsureFrame();

    // The text line without a display.
    void PaintModel(DeviceContext& dc) override;
    // The native entry, at the text area.
    GtkWidget* CreateNative() override;
    void UpdateNative(GtkWidget* widget) override;
    Rect NativeRect() override { return TextArea(); }
    std::string NativeStyle() const override;
    // An entry would type while its window is held by a modal run.
    bool NativeFollowsTopLevelEnabled() const override { return true; }

  private:
    // The native entry shows the start of the text.
    void ShowTextStart();

    bool readOnly_ = false;
    COLORREF textColor_ = 0x000000;
    COLORREF background_ = 0xFFFFFF;
    COLORREF readOnlyText_ = 0x000000;
    COLORREF readOnlyBackground_ = 0xF0F0F0;
    Rect textArea_;
    Size frameSize_;  // the size textArea_ was worked out for
    size_t caret_ = 0;
};

}  // namespace platform
