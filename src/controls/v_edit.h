// A single-line edit field whose text line sits in the vertical middle of
// a tall box, with grey bands above and below it.
#pragma once
#include "platform/gfx/geometry.h"
#include "platform/ui/edit_control.h"

class CVEdit : public platform::EditControl {
  public:
    // The bands, in window coordinates; empty until the field has a size.
    platform::Rect m_bottomMargin;
    platform::Rect m_topMargin;

  protected:
    platform::Rect CalcTextArea() override;
    void PaintFrame(platform::DeviceContext& dc) override;
};
