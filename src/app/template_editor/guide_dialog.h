// What the line and the rectangle dialogs share: four coordinate edits
// read into four values, the solid/dashed radio group, the preview of the
// guide's text in a fixed-pitch font, and their translation.
#pragma once

#include <array>
#include <span>
#include <string>

#include "app/control_texts.h"
#include "platform/gfx/font.h"
#include "platform/ui/dialog.h"
#include "templates/cover_template.h"

// The controls both dialogs have.
namespace guide_id {
constexpr int kPreview = 1027;
constexpr int kSolid = 1102;
constexpr int kDashed = 1103;
}  // namespace guide_id

class CGuideDialog : public platform::Dialog {
  public:
    bool OnInitDialog() override;
    void OnCommand(int id, int code, platform::Window& from) override;
    // Between the members and the controls (`save`: from the controls).
    virtual void UpdateData(bool save);
    // Brings the values up to date with the controls after every click and
    // every change of an edit.
    void UpdatePreview();

    // The four values and the solid flag as the template holds a guide.
    TemplateShape Shape();
    void SetShape(const TemplateShape& shape);

    int m_inches = 0;
    int m_solid = 1;
    platform::Font m_previewFont;
    int m_lineStyle = 0;  // 0 solid, 1 dashed
    std::wstring m_preview;

  protected:
    // One coordinate edit with the value it stands for and its text.
    struct Coordinate {
        int control;
        double* value;
        std::wstring* text;
    };

    // `texts`: the dialog's own controls; the shared ones and the title
    // `titleTextId` come after them (when the language is not English).
    CGuideDialog(const platform::DialogTemplate& dialogTemplate, platform::Window* owner,
                 int titleTextId, std::span<const ControlText> texts);

    // The four edits in the order of the guide's X1, Y1, X2, Y2.
    virtual std::array<Coordinate, 4> Coordinates() = 0;
    // The four values from the texts: their leading numbers in millimetres.
    virtual void ReadCoordinates();
    // The guide's text as the template editor lists it.
    virtual std::wstring ShapeText() = 0;

  private:
    int m_titleTextId;
    std::span<const ControlText> m_texts;
};

// A typed coordinate of a guide dialog in millimetres: the leading number
// (0 without one), times 25.4 in inches, within the templates' bound.
double ReadGuideNumber(const std::wstring& text, bool inches);
