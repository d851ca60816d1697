// The dialog in which one guide line of a template is entered: an edge of
// the cover or two points, solid or dashed, with the line's text as the
// template editor lists it.
#pragma once

#include <string>

#include "platform/gfx/font.h"
#include "platform/ui/dialog.h"

const platform::DialogTemplate& EditLineTemplate();

class CEditLineDialog : public platform::Dialog {
  public:
    explicit CEditLineDialog(platform::Window* owner = nullptr);

    bool OnInitDialog() override;
    void OnCommand(int id, int code, platform::Window& from) override;
    void UpdateData(bool save);
    // Brings the values up to date with the controls after every click and
    // every change of an edit.
    void UpdatePreview();

    double m_x1 = 0;  // may hold an edge code
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    int m_inches = 0;
    int m_solid = 1;
    platform::Font m_previewFont;
    int m_lineStyle = 0;  // 0 solid, 1 dashed
    int m_lineType = 0;   // 0 left, 1 right, 2 top, 3 bottom, 4 custom; -1 none
    std::wstring m_x1Text;
    std::wstring m_y1Text;
    std::wstring m_x2Text;
    std::wstring m_y2Text;
    std::wstring m_preview;
};

// A typed coordinate of a guide dialog in millimetres: the leading number
// (0 without one), times 25.4 in inches, within the templates' bound.
double ReadGuideNumber(const std::wstring& text, bool inches);
