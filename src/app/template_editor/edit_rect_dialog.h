// The dialog in which one guide rectangle of a template is entered: its
// top-left corner and size, solid or dashed, with its text as the template
// editor lists it.
#pragma once

#include <string>

#include "platform/gfx/font.h"
#include "platform/ui/dialog.h"

const platform::DialogTemplate& EditRectTemplate();

class CEditRectDialog : public platform::Dialog {
  public:
    explicit CEditRectDialog(platform::Window* owner = nullptr);

    bool OnInitDialog() override;
    void OnCommand(int id, int code, platform::Window& from) override;
    void UpdateData(bool save);
    void UpdatePreview();

    double m_x = 0;
    double m_y = 0;
    double m_width = 0;
    double m_height = 0;
    int m_inches = 0;
    int m_solid = 1;
    platform::Font m_previewFont;
    int m_lineStyle = 0;  // 0 solid, 1 dashed
    std::wstring m_xText;
    std::wstring m_yText;
    std::wstring m_widthText;
    std::wstring m_heightText;
    std::wstring m_preview;
};
