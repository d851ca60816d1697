/*
 * Holds the part that the line and rectangle dialogs share; each subclass supplies its four
 * coordinate edits and its guide text. The caller fills the values with SetShape before the dialog
 * runs. OnInitDialog formats them into the edits in the chosen unit, sets the radio group,
 * translates the captions and builds the preview. Every radio click and every edit change runs
 * UpdatePreview. It reads the controls, parses the texts into millimetre values and sets the solid
 * flag, then writes the rebuilt preview back. After OK, Shape() returns the values as that last
 * pass left them.
 */
#include "app/template_editor/guide_dialog.h"

#include "config/language_table.h"
#include "platform/text/numbers.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/radio_button.h"
#include "templates/template_text.h"

namespace {

// The controls both dialogs have, after each dialog's own.
constexpr ControlText kSharedTexts[] = {
    {7111, 1104}, {7112, 1101}, {7113, guide_id::kSolid}, {7114, guide_id::kDashed}, {7115, 1094},
};

}  // namespace

// For example, "2.5x" typed in inches parses to 2.5 and becomes 63.5 mm, which ClampTemplateNumber
// then keeps within the templates' bound.
double ReadGuideNumber(const std::wstring& text, bool inches) {
    double value = platform::ParseLeadingDouble(text);
    return ClampTemplateNumber(inches ? value * 25.4 : value);
}

CGuideDialog::CGuideDialog(const platform::DialogTemplate& dialogTemplate, platform::Window* owner,
                           int titleTextId, std::span<const ControlText> texts)
    : Dialog(dialogTemplate, owner), m_titleTextId(titleTextId), m_texts(texts) {}

TemplateShape CGuideDialog::Shape() {
    std::array<Coordinate, 4> c = Coordinates();
    // These are the values the last ReadCoordinates wrote, and the solid flag the last
    // UpdatePreview set; text typed since then is not included.
    return {*c[0].value, *c[1].value, *c[2].value, *c[3].value, m_solid};
}

void CGuideDialog::SetShape(const TemplateShape& shape) {
    std::array<Coordinate, 4> c = Coordinates();
    *c[0].value = shape.X1;
    *c[1].value = shape.Y1;
    *c[2].value = shape.X2;
    *c[3].value = shape.Y2;
    m_solid = shape.Solid;
}

bool CGuideDialog::OnInitDialog() {
    UpdateData(false);
    m_previewFont = platform::Font::FromPointSize(90, L"Courier New");
    if (auto* preview = Item<platform::EditControl>(guide_id::kPreview)) {
        preview->SetFont(m_previewFont);
    }
    for (const Coordinate& c : Coordinates()) {
        *c.text = FormatCoordinate(m_inches, *c.value);
    }
    // Radio value 0 stands for solid, so any nonzero solid flag selects the first button.
    m_lineStyle = m_solid ? 0 : 1;
    UpdateData(false);
    // In English the template's captions stand.
    if (LanguageTable.CurrentLanguage() != 0) {
        // The dialog's own controls are translated first, then the shared ones, then the title. In
        // English the captions from the dialog template stay as they are.
        SetControlTexts(*this, m_texts);
        SetControlTexts(*this, kSharedTexts);
        SetText(::GetText(m_titleTextId));
    }
    UpdatePreview();
    return false;
}

void CGuideDialog::UpdateData(bool save) {
    auto* preview = Item<platform::EditControl>(guide_id::kPreview);
    auto* style = Item<platform::RadioButton>(guide_id::kSolid);
    if (save) {
        if (preview) {
            m_preview = preview->Text();
        }
        if (style) {
            m_lineStyle = platform::GetRadioGroupValue(*style);
        }
        for (const Coordinate& c : Coordinates()) {
            if (auto* edit = Item<platform::EditControl>(c.control)) {
                *c.text = edit->Text();
            }
        }
        return;
    }
    platform::ChangesHeld held;
    if (preview) {
        preview->SetText(m_preview);
    }
    if (style) {
        platform::SetRadioGroupValue(*style, m_lineStyle);
    }
    for (const Coordinate& c : Coordinates()) {
        if (auto* edit = Item<platform::EditControl>(c.control)) {
            edit->SetText(*c.text);
        }
    }
}

void CGuideDialog::ReadCoordinates() {
    for (const Coordinate& c : Coordinates()) {
        *c.value = ReadGuideNumber(*c.text, m_inches);
    }
}

void CGuideDialog::UpdatePreview() {
    UpdateData(true);
    ReadCoordinates();
    // Maps the radio value back to the template's flag: value 0 gives 1 (solid), and any other
    // value gives 0 (dashed).
    m_solid = m_lineStyle == 0 ? 1 : 0;
    m_preview = ShapeText();
    UpdateData(false);
}

void CGuideDialog::OnCommand(int controlId, int code, platform::Window& from) {
    // Clicks on either style button rebuild the preview. Any other notification from them ends
    // here and never reaches the base dialog.
    if (controlId == guide_id::kSolid || controlId == guide_id::kDashed) {
        if (code == platform::kClicked) {
            UpdatePreview();
        }
        return;
    }
    for (const Coordinate& c : Coordinates()) {
        if (controlId == c.control) {
            // Only text changes of a coordinate edit rebuild the preview. The edit's other
            // notifications are consumed here as well.
            if (code == platform::kEditChange) {
                UpdatePreview();
            }
            return;
        }
    }
    // Commands from every other control, such as OK and Cancel, go to the base dialog.
    Dialog::OnCommand(controlId, code, from);
}
