// The dialog in which one guide rectangle of a template is entered: its
// top-left corner and size, solid or dashed, with its text as the template
// editor lists it.
#pragma once

#include <string>

#include "app/template_editor/guide_dialog.h"

const platform::DialogTemplate& EditRectTemplate();

class CEditRectDialog : public CGuideDialog {
  public:
    explicit CEditRectDialog(platform::Window* owner = nullptr);

    double m_x = 0;
    double m_y = 0;
    double m_width = 0;
    double m_height = 0;
    std::wstring m_xText;
    std::wstring m_yText;
    std::wstring m_widthText;
    std::wstring m_heightText;

  protected:
    std::array<Coordinate, 4> Coordinates() override;
    std::wstring ShapeText() override;
};
