// The single-line edit field. On a display it is a native entry placed over
// the window's drawing at the field's text area; the layer draws the rest
// of the field (its border, and whatever a subclass puts around the text
// area). Without a display (the off-screen host) the field keeps its text
// itself and takes the injected keys, so tests can type into it.
#pragma once
#include <memory>
#include <string>

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/ui/changes_held.h"
#include "platform/ui/window.h"

namespace platform {

class DeviceContext;

// OnCommand code: the text of an edit changed.
constexpr int kEditChange = 0x0300;

class EditControl : public Window {
  public:
    // The frame round the text area, on every side.
    static constexpr int kBorder = 2;

    EditControl();
    ~EditControl() override;

    // Sends kEditChange to the parent when the text changes, unless a
    // ChangesHeld is alive.
    void SetText(std::wstring text) override;
    size_t Caret() const { return caret_; }

    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }
    void SetFont(const Font& font);
    const Font& GetFont() const { return font_; }
    // The colours of the text area while editable and while read-only.
    void SetColors(COLORREF text, COLORREF background);
    void SetReadOnlyColors(COLORREF text, COLORREF background);
    COLORREF TextColor() const { return readOnly_ ? readOnlyText_ : textColor_; }
    COLORREF BackgroundColor() const { return readOnly_ ? readOnlyBackground_ : background_; }

    // Where the text line goes, in window coordinates; worked out again
    // whenever the size or the font changes.
    const Rect& TextArea();

    void OnPaint(DeviceContext& dc) override;
    void OnSize() override;
    void OnMouseDown(const MouseEvent& e) override;
    bool OnSetCursor() override;
    bool OnKeyDown(const KeyEvent& e) override;
    void OnChar(wchar_t ch) override;
    void OnFocusIn() override;
    void OnFocusOut() override;
    void OnDestroy() override;

  protected:
    // The text area for the current size and font: by default the window
    // inside the border.
    virtual Rect CalcTextArea();
    // Paints the field outside its text area: by default the border.
    virtual void PaintFrame(DeviceContext& dc);
    void RecalcFrame();
    // Works the text area out when the size changed since the last time.
    void EnsureFrame();

  private:
    struct Native;

    // Text typed by the user (keys here, or the native entry).
    void UserEdited(std::wstring text, size_t caret);
    void NotifyChange();
    // The native entry: made once the field sits in a window on a display,
    // then kept in step with the field.
    bool OnDisplay();
    void SyncNative();
    void DropNative();
    void FocusNative(bool focus);

    bool readOnly_ = false;
    Font font_;
    COLORREF textColor_ = 0x000000;
    COLORREF background_ = 0xFFFFFF;
    COLORREF readOnlyText_ = 0x000000;
    COLORREF readOnlyBackground_ = 0xF0F0F0;
    Rect textArea_;
    Size frameSize_;  // the size textArea_ was worked out for
    size_t caret_ = 0;
    std::unique_ptr<Native> native_;
};

}  // namespace platform
