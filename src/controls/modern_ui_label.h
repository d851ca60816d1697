// A line of text or a word-wrapped paragraph on the dark background; in
// link mode it opens its address in the user's browser or mail program.
#pragma once
#include <optional>
#include <string>

#include "controls/palette.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/ui/button.h"

class CModernUILabel : public platform::ButtonWindow {
  public:
    CModernUILabel();

    // Link mode in the link colour, opening `url`.
    void SetHyperlink(const wchar_t* url);
    // Makes m_font again from m_fontSize and m_fontName, for owners that
    // changed them.
    void RecreateFont();

    // A left-aligned line is as wide as its text; centred and right-aligned
    // lines and paragraphs keep the width their owner gave. Done whenever
    // the text or the font changes.
    void SetText(std::wstring text) override;
    void FitToText();

    void DrawItem(const platform::DrawItemInfo& info) override;
    bool OnSetCursor() override;
    void OnMouseDown(const platform::MouseEvent& e) override;
    void OnDoubleClick(const platform::MouseEvent& e) override;
    void OnSize() override;

    COLORREF m_textColor = palette::kDimText;
    bool m_center = false;
    bool m_pathEllipsis = false;
    bool m_isLink = false;
    platform::Cursor m_handCursor = platform::Cursor::Hand;
    bool m_rightAlign = false;
    platform::Font m_font;
    bool m_wordWrap = false;
    COLORREF m_bkColor = palette::kDarkBackground;
    int m_fontSize;
    std::wstring m_fontName = L"Segoe UI";
    std::wstring m_url;

  private:
    int FittedWidth();

    // The width from the template or the owner; until one comes, the width
    // the label was created with.
    std::optional<int> givenWidth_;
    bool fitting_ = false;
    bool fitPosted_ = false;
};
