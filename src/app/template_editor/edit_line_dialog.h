// The dialog in which one guide line of a template is entered: an edge of
// the cover or two points, solid or dashed, with the line's text as the
// template editor lists it.
#pragma once

#include <string>

#include "app/template_editor/guide_dialog.h"

const platform::DialogTemplate& EditLineTemplate();

class CEditLineDialog : public CGuideDialog {
  public:
    explicit CEditLineDialog(platform::Window* owner = nullptr);

    bool OnInitDialog() override;
    void OnCommand(int id, int code, platform::Window& from) override;
    void UpdateData(bool save) override;

    double m_x1 = 0;  // may hold an edge code
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    int m_lineType = 0;  // 0 left, 1 right, 2 top, 3 bottom, 4 custom; -1 none
    std::wstring m_x1Text;
    std::wstring m_y1Text;
    std::wstring m_x2Text;
    std::wstring m_y2Text;

  protected:
    std::array<Coordinate, 4> Coordinates() override;
    // An edge takes no coordinates: its code goes into m_x1.
    void ReadCoordinates() override;
    std::wstring ShapeText() override;
};
