// The template editor's fields: how the selected template is shown, how
// each control writes back into it, and the units.
#include <cmath>

#include "app/template_editor/format_edit_dialog.h"
#include "app/template_editor/format_edit_ids.h"
#include "config/options.h"
#include "platform/text/numbers.h"
#include "platform/ui/beep.h"
#include "templates/disc_tray.h"
#include "templates/template_text.h"

namespace id = format_edit_id;

namespace {

// ReadLength multiplies inch input by this factor: 2 inches becomes 50.8 millimetres.
constexpr double kMillimetresPerInch = 25.4;

// Selects the item carrying `data`; without one the list keeps what it shows.
void SelectData(platform::ComboBox* list, std::int64_t data) {
    // A missing combo box is ignored, just as EnableItem and ShowItem ignore missing controls.
    if (!list) {
        return;
    }
    // Linear search that stops at the first item whose data matches.
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetItemData(i) == data) {
            list->SetCurSel(i);
            return;
        }
    }
}

}  // namespace

// Converts typed text into millimetres, the unit templates are stored in. With m_units 0 (inches),
// "1" becomes 25.4 before clamping.
double CFormatEditDialog::ReadLength(const std::wstring& text) const {
    // The leading number whatever the desktop's locale; never hex, inf or
    // nan. Kept within the bound the definitions file keeps.
    double value = platform::ParseLeadingDouble(text);
    if (m_units == 0) {
        value *= kMillimetresPerInch;
    }
    return ClampTemplateNumber(value);
}

// Values are stored in millimetres and shown in the current units; FormatCoordinate is told
// whether the units are inches.
std::wstring CFormatEditDialog::ShowLength(double value) const {
    return FormatCoordinate(m_units == 0, value);
}

void CFormatEditDialog::EnableItem(int controlId, bool enable) {
    if (Window* w = Child(controlId)) {
        w->Enable(enable);
    }
}

void CFormatEditDialog::ShowItem(int controlId, bool show) {
    if (Window* w = Child(controlId)) {
        w->Show(show);
    }
}

// Only invalidates the canvas; it repaints from the live template list later.
void CFormatEditDialog::RepaintPaper() {
    m_paper.Invalidate();
}

// Copies the selected template into the members and controls and sets which controls are enabled
// or visible. m_updating is held so the writes do not reach the change handlers. With no
// selection, nothing is touched.
void CFormatEditDialog::ShowTemplate() {
    m_updating = 1;
    int selected = SelectedTemplate();
    CoverTemplate* t = TemplateAt(selected);
    if (!t) {
        m_updating = 0;
        return;
    }
    SelectData(Combo(id::kPaperSource), t->PaperSource);
    SelectData(Combo(id::kMediaType), t->MediaType);
    if (platform::ComboBox* quality = Combo(id::kQuality)) {
        // Selecting the 0 item first gives a fallback: if no item carries -PrintQuality, the 0
        // item stays selected. For example, PrintQuality -3 selects the item whose data is 3.
        SelectData(quality, 0);
        SelectData(quality, -t->PrintQuality);
    }
    int count = static_cast<int>(TemplateList.m_templates.size());
    // The first template cannot move up, and the last cannot move down.
    EnableItem(id::kMoveUp, selected > 0);
    EnableItem(id::kMoveDown, selected < count - 1);

    m_name = DisplayName(*t);
    m_autoDetect = t->AutoDetect;
    m_label = t->Label;
    // Tray templates force a label in OnTray, so the label box is locked while Tray is set.
    EnableItem(id::kLabel, t->Tray == 0);
    for (int control : {id::kHoleSize, id::kHoleSizeCaption, id::kHoleSizeSpin}) {
        EnableItem(control, t->Label != 0);
    }
    // Without a label the hole size box is empty and disabled.
    m_holeSize = t->Label ? ShowLength(t->HoleSize) : std::wstring();

    m_spineTransformation = t->SpineTransformation;
    for (int control : {id::kOriginalSpineCaption, id::kTargetSpineCaption, id::kOriginalSpine,
                        id::kTargetSpine, id::kOriginalSpineSpin, id::kTargetSpineSpin}) {
        EnableItem(control, t->SpineTransformation != 0);
    }

    // The canvas always shows a 210 by 297 millimetre page; OnCenter centres on the same numbers.
    m_paper.m_paperWidth = 210;
    m_paper.m_paperHeight = 297;
    m_tray = t->Tray;
    m_paper.m_trayMode = t->Tray != 0;
    ShowItem(id::kTrayCaption, t->Tray != 0);
    ShowItem(id::kTrayLetter, t->Tray != 0);

    // COORD_AUTO in X marks a centred template; the left and top fields are disabled for it.
    m_center = t->X == COORD_AUTO ? 1 : 0;
    for (int control :
         {id::kLeftCaption, id::kTopCaption, id::kLeft, id::kTop, id::kLeftSpin, id::kTopSpin}) {
        EnableItem(control, !m_center);
    }
    m_left = ShowLength(t->X);
    m_top = ShowLength(t->Y);
    m_width = ShowLength(t->Width);
    m_height = ShowLength(t->Height);
    m_originalSpine = t->SpineTransformation ? ShowLength(t->OriginalSpine) : std::wstring();
    m_targetSpine = t->SpineTransformation ? ShowLength(t->TargetSpine) : std::wstring();

    m_paper.m_frontTemplate = selected;
    RepaintPaper();
    // Members must be complete before this pushes them into the controls.
    UpdateData(false);
    FillShapeList();
    m_updating = 0;
}

// UpdateData(true) comes first in each handler below, so the member holds the control's new state
// before it is copied into the template.
void CFormatEditDialog::OnLabel() {
    UpdateData(true);
    if (CoverTemplate* t = TemplateAt(SelectedTemplate())) {
        t->Label = m_label;
        // Re-run so the hole size controls follow the new label state.
        ShowTemplate();
        m_modified = 1;
    }
}

void CFormatEditDialog::OnTray() {
    UpdateData(true);
    if (CoverTemplate* t = TemplateAt(SelectedTemplate())) {
        t->Tray = m_tray;
        if (t->Tray) {
            // A tray template always prints a disc label.
            m_label = 1;
            t->Label = 1;
            UpdateData(false);
        }
        ShowTemplate();
        m_modified = 1;
    }
}

void CFormatEditDialog::OnSpineTransformation() {
    UpdateData(true);
    if (CoverTemplate* t = TemplateAt(SelectedTemplate())) {
        t->SpineTransformation = m_spineTransformation;
        ShowTemplate();
        m_modified = 1;
    }
}

// By the time this runs, m_center already holds the new check state. Checking it stores
// COORD_AUTO; unchecking it stores an explicit centred position.
void CFormatEditDialog::OnCenter() {
    UpdateData(true);
    int selected = SelectedTemplate();
    CoverTemplate* t = TemplateAt(selected);
    if (!t) {
        return;
    }
    double x = COORD_AUTO;
    double y = COORD_AUTO;
    if (!m_center) {
        // Example: width 120 gives x = (210 - 120) / 2 = 45. Height 120 gives y = (148.5 - 120) /
        // 2 = 14.25, centred on the top half. Height 200 makes that negative, so y = (297 - 200) /
        // 2 = 48.5 instead, centred on the whole page.
        x = (210 - t->Width) / 2;
        y = (148.5 - t->Height) / 2;
        if (y < 0) {
            y = (297 - t->Height) / 2;
        }
    }
    SetTemplateGeometry(selected, x, y, t->Width, t->Height, t->HoleSize);
    ShowTemplate();
    m_modified = 1;
}

// Only the display changes: ShowTemplate reformats the stored millimetre values in the new units.
void CFormatEditDialog::OnUnits() {
    UpdateData(true);
    ShowTemplate();
    m_modified = 1;
}

void CFormatEditDialog::OnNameChange() {
    UpdateData(true);
    int selected = SelectedTemplate();
    CoverTemplate* t = TemplateAt(selected);
    if (!t) {
        return;
    }
    // Held so any item-changed notification raised by renaming the row does not run ShowTemplate,
    // which would rewrite the name box while the user types.
    m_updating = 1;
    m_templateList.SetItemText(selected, m_name);
    t->Name = m_name;
    t->TranslationId = -1;  // a typed name is never translated
    m_updating = 0;
    m_modified = 1;
}

// Only repaints; running ShowTemplate here would reformat the box under the caret.
void CFormatEditDialog::OnHoleSizeChange() {
    UpdateData(true);
    if (CoverTemplate* t = TemplateAt(SelectedTemplate())) {
        t->HoleSize = ReadLength(m_holeSize);
        RepaintPaper();
        m_modified = 1;
    }
}

void CFormatEditDialog::OnGeometryChange() {
    UpdateData(true);
    int selected = SelectedTemplate();
    CoverTemplate* t = TemplateAt(selected);
    if (!t) {
        return;
    }
    // A centred template keeps COORD_AUTO, so typing into the disabled-state values never
    // un-centres it.
    double x = m_center ? COORD_AUTO : ReadLength(m_left);
    double y = m_center ? COORD_AUTO : ReadLength(m_top);
    SetTemplateGeometry(selected, x, y, ReadLength(m_width), ReadLength(m_height), t->HoleSize);
    RepaintPaper();
    m_modified = 1;
}

void CFormatEditDialog::OnOriginalSpineChange() {
    UpdateData(true);
    if (CoverTemplate* t = TemplateAt(SelectedTemplate())) {
        // Stored as typed; the box keeps the user's text, so that a number
        // typed key by key is not rewritten under the caret.
        t->OriginalSpine = ReadLength(m_originalSpine);
        RepaintPaper();
        m_modified = 1;
    }
}

void CFormatEditDialog::OnTargetSpineChange() {
    UpdateData(true);
    if (CoverTemplate* t = TemplateAt(SelectedTemplate())) {
        t->TargetSpine = ReadLength(m_targetSpine);
        RepaintPaper();
        m_modified = 1;
    }
}

void CFormatEditDialog::OnAutodetect() {
    UpdateData(true);
    if (CoverTemplate* t = TemplateAt(SelectedTemplate())) {
        t->AutoDetect = m_autoDetect;
        m_modified = 1;
    }
}

void CFormatEditDialog::OnMediaTypeSelChange() {
    platform::ComboBox* list = Combo(id::kMediaType);
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    if (!list || !t || list->GetCurSel() < 0) {
        return;
    }
    // The item data is read before UpdateData(true); the template field takes it directly.
    std::int64_t data = list->GetItemData(list->GetCurSel());
    UpdateData(true);
    t->MediaType = static_cast<int>(data);
    m_modified = 1;
}

void CFormatEditDialog::OnPaperSourceSelChange() {
    platform::ComboBox* list = Combo(id::kPaperSource);
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    if (!list || !t || list->GetCurSel() < 0) {
        return;
    }
    std::int64_t data = list->GetItemData(list->GetCurSel());
    UpdateData(true);
    t->PaperSource = static_cast<int>(data);
    m_modified = 1;
}

void CFormatEditDialog::OnQualitySelChange() {
    platform::ComboBox* list = Combo(id::kQuality);
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    if (!list || !t || list->GetCurSel() < 0) {
        return;
    }
    std::int64_t data = list->GetItemData(list->GetCurSel());
    UpdateData(true);
    // Stored negated; ShowTemplate negates it again to find the item.
    t->PrintQuality = -static_cast<int>(data);
    m_modified = 1;
}

void CFormatEditDialog::OnTraySelChange() {
    platform::ComboBox* letters = Combo(id::kTrayLetter);
    int selected = SelectedTemplate();
    CoverTemplate* t = TemplateAt(selected);
    if (!letters || !t || letters->GetCurSel() < 0) {
        return;
    }
    // Changes the global current tray, which OnInitDialog backed up and OnCancel restores.
    OptCurrentTray = letters->GetItemText(letters->GetCurSel());
    int group = FindDiscTrayGroup();
    // If a disc tray group is found, its left and top are applied; width, height and hole size
    // stay as they are. With no group found, only the display is refreshed.
    if (group >= 0) {
        const DiscTrayGroup& family = DiscTrayTable[static_cast<size_t>(group)];
        SetTemplateGeometry(selected, family.Left, family.Top, t->Width, t->Height, t->HoleSize);
    }
    ShowTemplate();
    m_modified = 1;
}

// Steps one field of the selected template by 0.01 inch (0.254 mm) or 0.1 mm, depending on the
// units. A non-negative delta decreases the value and a negative one increases it.
void CFormatEditDialog::OnSpinDeltaPos(int spinId, int delta) {
    UpdateData(true);
    int selected = SelectedTemplate();
    CoverTemplate* t = TemplateAt(selected);
    if (!t) {
        return;
    }
    double step = m_units == 0 ? 0.254 : 0.1;
    if (delta >= 0) {
        step = -step;
    }
    auto stepped = [&](double value) {
        double result = value + step;
        // A step below zero beeps and stops at 0. For example, a width of 0.05 mm stepped by -0.1
        // becomes 0.
        if (result < 0) {
            platform::MessageBeep();
            result = 0;
        }
        return ClampTemplateNumber(result);
    };
    double x = t->X, y = t->Y, width = t->Width, height = t->Height;
    switch (spinId) {
        case id::kWidthSpin:
            width = stepped(width);
            break;
        case id::kHeightSpin:
            height = stepped(height);
            break;
        case id::kLeftSpin:
            x = stepped(x);
            break;
        case id::kTopSpin:
            y = stepped(y);
            break;
        case id::kHoleSizeSpin:
            t->HoleSize = stepped(t->HoleSize);
            break;
        case id::kOriginalSpineSpin:
            t->OriginalSpine = stepped(t->OriginalSpine);
            break;
        case id::kTargetSpineSpin:
            t->TargetSpine = stepped(t->TargetSpine);
            break;
        // A spin id not listed here changes nothing and leaves m_modified as it is.
        default:
            return;
    }
    // Runs for every spin, including hole size and spine lengths; x, y, width and height keep
    // their old values unless their own spin was used.
    SetTemplateGeometry(selected, x, y, width, height, t->HoleSize);
    UpdateData(false);
    ShowTemplate();
    m_modified = 1;
}
