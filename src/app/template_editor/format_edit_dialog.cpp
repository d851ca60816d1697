// The template editor's list of templates and its commands on whole
// templates.
#include "app/template_editor/format_edit_dialog.h"

#include <algorithm>
#include <utility>

#include "app/control_texts.h"
#include "app/template_editor/format_edit_ids.h"
#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/message_box.h"
#include "platform/text/format.h"
#include "platform/ui/check_box.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/spin_control.h"
#include "templates/template_file.h"

namespace id = format_edit_id;

namespace {

// Background of even-numbered rows. FillTemplateList alternates it with kOddRow by row index, so
// row 0 gets this colour, row 1 gets kOddRow, row 2 this one again.
constexpr COLORREF kEvenRow = 0xF0FFF0;
constexpr COLORREF kOddRow = 0xFFFFFF;
constexpr COLORREF kSelectedRow = 0x00D7FF;
// Language-table id of the format text that OnOK fills with the user template file's path when
// saving fails.
constexpr int kTemplatesNotSavedText = 7048;

// Pairs of a language-table text id and the control whose caption it becomes; SetControlTexts
// applies them once at the end of OnInitDialog.
constexpr ControlText kTranslations[] = {
    {7001, id::kRemove},
    {7002, id::kAdd},
    {7003, id::kCopy},
    {7004, id::kMoveUp},
    {7005, id::kMoveDown},
    {7006, id::kNameCaption},
    {7008, id::kLabel},
    {7009, id::kHoleSizeCaption},
    {7013, id::kAutoDetect},
    {7014, id::kShapesCaption},
    {7015, id::kAddLine},
    {7016, id::kAddRectangle},
    {7017, id::kEditShape},
    {7018, id::kDeleteShape},
    {7024, id::kWidthCaption},
    {7025, id::kHeightCaption},
    {7027, id::kUnits},
    {7028, id::kInches},
    {7029, id::kMillimeters},
    {1502, platform::kIdOk},
    {1503, platform::kIdCancel},
    {7033, id::kMediaTypeCaption},
    {7032, id::kPaperSourceCaption},
    {7041, id::kTemplatesCaption},
    {7042, id::kSpineTransformation},
    {7043, id::kOriginalSpineCaption},
    {7044, id::kTargetSpineCaption},
    {7045, id::kRestoreDefaults},
};

// The live template vector inside the global TemplateList; every edit in the dialog changes it
// directly, and only OnCancel puts the opening state back.
std::vector<CoverTemplate>& Templates() {
    return TemplateList.m_templates;
}

}  // namespace

CFormatEditDialog::CFormatEditDialog(platform::Window* owner)
    : Dialog(FormatEditTemplate(), owner) {}

// TranslationId -1 marks a template whose name was typed or copied, so it is shown exactly as
// stored.
std::wstring CFormatEditDialog::DisplayName(const CoverTemplate& t) const {
    if (t.TranslationId == -1) {
        return t.Name;
    }
    std::wstring text = ::GetText(t.TranslationId);
    // An id the language table does not hold shows the template's own name.
    return text == LanguageTable.m_unknownText ? t.Name : text;
}

// Takes the snapshot that Cancel restores, builds the list and shows the first template.
// m_updating stays 1 for the whole setup so that list notifications raised by filling and
// selecting rows do not run ShowTemplate early.
bool CFormatEditDialog::OnInitDialog() {
    UpdateData(false);
    FillPrinterLists();
    m_updating = 1;
    m_modified = 0;

    // Deep copies made through CopyTemplate, so later edits to the live list leave the backup as
    // it was.
    TemplateList.m_backup.clear();
    for (const CoverTemplate& t : Templates()) {
        CoverTemplate copy;
        CopyTemplate(t, copy);
        TemplateList.m_backup.push_back(std::move(copy));
    }
    // Restore default values changes these too, and Cancel puts them back;
    // so does a tray letter chosen here.
    m_backupTrailer = TemplateList.m_trailer;
    m_backupCalibrateX = TemplateList.m_calibrateX;
    m_backupCalibrateY = TemplateList.m_calibrateY;
    m_backupTray = OptCurrentTray;
    // The identity mapping at the start: template i came from index i. Add, Copy, Remove and the
    // moves keep m_origins the same length as the list.
    m_origins.clear();
    for (size_t i = 0; i < Templates().size(); ++i) {
        m_origins.push_back(static_cast<int>(i));
    }

    // The list control must be bound before FillTemplateList, SelectRow or ShowTemplate use it.
    BindItem(m_templateList, id::kTemplateList);
    m_templateList.SetStripeColors(kEvenRow, kOddRow);
    m_templateList.SetSelectionColors(kSelectedRow, 0x000000);
    BindItem(m_paper, id::kPaper);
    m_paper.m_outline = true;
    m_templateList.InsertColumn(L"Nr.", 0);
    FillTemplateList();

    // If m_initialTemplate lies outside the rows, SelectRow selects nothing and ShowTemplate
    // returns without filling the fields.
    SelectRow(m_initialTemplate);
    ShowTemplate();

    m_shapeFont = platform::Font::FromPointSize(90, L"Courier New");
    if (platform::ListBox* shapes = ShapeList()) {
        shapes->SetFont(m_shapeFont);
    }
    m_paper.m_drawGuides = true;
    RepaintPaper();
    // From here on, list selection changes reach ShowTemplate through OnTemplateListItemChanged.
    m_updating = 0;

    SetControlTexts(*this, kTranslations);
    SetWindowTextById(*this, 7000);

    // Focus is put on the template list explicitly before returning false.
    m_templateList.SetFocus();
    return false;
}

// The two tables below drive both directions, so a control added to a table is read and written in
// the same way. A control id with no window behind it is skipped in both directions.
void CFormatEditDialog::UpdateData(bool save) {
    struct Flag {
        int control;
        int* member;
    };
    // Check boxes map to int members stored as 1 or 0.
    const Flag flags[] = {{id::kAutoDetect, &m_autoDetect},
                          {id::kLabel, &m_label},
                          {id::kSpineTransformation, &m_spineTransformation},
                          {id::kTray, &m_tray},
                          {id::kCenter, &m_center}};
    struct Text {
        int control;
        std::wstring* member;
    };
    // Edit boxes map to the raw typed text; conversion to millimetres happens later in ReadLength.
    const Text texts[] = {{id::kName, &m_name},
                          {id::kHoleSize, &m_holeSize},
                          {id::kLeft, &m_left},
                          {id::kTop, &m_top},
                          {id::kOriginalSpine, &m_originalSpine},
                          {id::kTargetSpine, &m_targetSpine},
                          {id::kWidth, &m_width},
                          {id::kHeight, &m_height}};
    // The units radio group is read and set through its inches button; m_units keeps its value
    // when that button is absent.
    auto* inches = Item<platform::RadioButton>(id::kInches);
    if (save) {
        if (inches) {
            m_units = platform::GetRadioGroupValue(*inches);
        }
        // The members take the controls' state; nothing is written into the template here, so each
        // handler copies the member it needs afterwards.
        for (const Flag& f : flags) {
            if (auto* box = Item<platform::CheckBox>(f.control)) {
                *f.member = box->IsChecked() ? 1 : 0;
            }
        }
        for (const Text& t : texts) {
            if (auto* edit = Item<platform::EditControl>(t.control)) {
                *t.member = edit->Text();
            }
        }
        return;
    }
    // The program's own writes: no change handler runs for them.
    platform::ChangesHeld held;
    if (inches) {
        platform::SetRadioGroupValue(*inches, m_units);
    }
    for (const Flag& f : flags) {
        if (auto* box = Item<platform::CheckBox>(f.control)) {
            box->SetCheck(*f.member != 0);
        }
    }
    for (const Text& t : texts) {
        if (auto* edit = Item<platform::EditControl>(t.control)) {
            edit->SetText(*t.member);
        }
    }
}

// Rebuilds every row from the live list, so row i always shows template i.
void CFormatEditDialog::FillTemplateList() {
    m_templateList.DeleteAllItems();
    for (size_t i = 0; i < Templates().size(); ++i) {
        int row = static_cast<int>(i);
        // Even rows get kEvenRow and odd rows kOddRow: rows 0, 2 and 4 share one colour, rows 1
        // and 3 the other.
        m_templateList.InsertItem(row, DisplayName(Templates()[i]),
                                  i % 2 == 0 ? kEvenRow : kOddRow);
    }
    // The single column spans the whole client width.
    m_templateList.SetColumnWidth(m_templateList.ClientRect().width());
}

// Clears selection and focus from the currently selected row first, then marks `row` and scrolls
// it into view. An out-of-range row, such as -1 after the last template is removed, leaves nothing
// selected.
void CFormatEditDialog::SelectRow(int row) {
    constexpr unsigned kBoth = platform::kRowSelected | platform::kRowFocused;
    int selected = m_templateList.GetNextSelected();
    m_templateList.SetItemState(selected, 0, kBoth);
    if (row >= 0 && row < m_templateList.GetItemCount()) {
        m_templateList.SetItemState(row, kBoth, kBoth);
        m_templateList.EnsureVisible(row);
    }
}

// The pointer points into the vector, so it is valid only until the next insert, push_back or
// erase on the list.
CoverTemplate* CFormatEditDialog::TemplateAt(int index) {
    if (index < 0 || index >= static_cast<int>(TemplateList.m_templates.size())) {
        return nullptr;
    }
    return &TemplateList.m_templates[static_cast<size_t>(index)];
}

// A selected row beyond the end of the template vector counts as no selection.
int CFormatEditDialog::SelectedTemplate() const {
    int row = m_templateList.GetNextSelected();
    return row >= 0 && row < static_cast<int>(Templates().size()) ? row : -1;
}

// Ignored while m_updating is set, so the dialog's own row changes do not run ShowTemplate again
// part-way through a command.
void CFormatEditDialog::OnTemplateListItemChanged() {
    if (!m_updating) {
        ShowTemplate();
    }
}

// Appends a template that has a unique name and default values, then selects it.
void CFormatEditDialog::OnAdd() {
    m_updating = 1;
    std::wstring base = ::GetText(7036);
    std::wstring name;
    // Tries the base text, then "base (1)", "base (2)" and so on, stopping at the first name no
    // template has. For example, if the base and "base (1)" exist, the result is "base (2)". The
    // loop ends because the list is finite.
    for (int n = 0;; ++n) {
        name = n == 0 ? base : platform::Format(L"%s (%d)", base, n);
        bool taken = std::any_of(Templates().begin(), Templates().end(),
                                 [&](const CoverTemplate& t) { return t.Name == name; });
        if (!taken) {
            break;
        }
    }
    // New templates start centred (COORD_AUTO), 100 by 100 in millimetres, with spine lengths 14
    // and 7.
    CoverTemplate t;
    t.Name = name;
    t.X = t.Y = COORD_AUTO;
    t.Width = t.Height = 100;
    t.OriginalSpine = 14;
    t.TargetSpine = 7;
    Templates().push_back(std::move(t));
    // -1 because the template did not exist when the editor opened; IndexAfterEditing never maps
    // an old index to it.
    m_origins.push_back(-1);
    FillTemplateList();
    SelectRow(static_cast<int>(Templates().size()) - 1);
    ShowTemplate();
    m_updating = 0;
    m_modified = 1;
}

// Inserts a duplicate right after the selected template and selects it.
void CFormatEditDialog::OnCopy() {
    int selected = SelectedTemplate();
    if (selected < 0) {
        return;
    }
    m_updating = 1;
    // The row text is the displayed name, which may be translated, so the copy's name is built
    // from what the user sees.
    std::wstring rowText = m_templateList.GetItemText(selected);
    CoverTemplate copy;
    CopyTemplate(Templates()[static_cast<size_t>(selected)], copy);
    copy.Name = platform::Format(L"%s %s", ::GetText(7037), rowText);
    // The new name is plain text, so it must not be replaced by a translation.
    copy.TranslationId = -1;
    // The template and its origin entry are inserted at the same position so m_origins stays
    // parallel to the list.
    Templates().insert(Templates().begin() + selected + 1, std::move(copy));
    m_origins.insert(m_origins.begin() + selected + 1, -1);
    FillTemplateList();
    SelectRow(selected + 1);
    m_updating = 0;
    ShowTemplate();
    m_modified = 1;
}

// Deletes the selected template along with its origin entry and row, then selects a neighbour.
void CFormatEditDialog::OnRemove() {
    int selected = SelectedTemplate();
    if (selected < 0) {
        return;
    }
    m_updating = 1;
    DeleteTemplate(selected);
    m_origins.erase(m_origins.begin() + selected);
    m_templateList.DeleteItem(selected);
    // After removing the last row, the one before it is selected. For example, with three
    // templates, removing index 2 leaves count 2 and selects row 1. Removing the only template
    // selects -1, which leaves nothing selected.
    int count = static_cast<int>(Templates().size());
    SelectRow(selected >= count ? selected - 1 : selected);
    ShowTemplate();
    m_updating = 0;
    m_modified = 1;
}

// Moves the selected template one place by `step`, -1 for up and 1 for down, and keeps the
// selection on it.
void CFormatEditDialog::SwapWithNeighbour(int step) {
    int selected = SelectedTemplate();
    int other = selected + step;
    // No selection (a click below the rows) or no neighbour: nothing to do.
    if (selected < 0 || other < 0 || other >= static_cast<int>(Templates().size())) {
        return;
    }
    // The templates and their origins are swapped together so IndexAfterEditing still finds each
    // template's opening index.
    std::swap(Templates()[static_cast<size_t>(selected)], Templates()[static_cast<size_t>(other)]);
    std::swap(m_origins[static_cast<size_t>(selected)], m_origins[static_cast<size_t>(other)]);
    // Only the two row texts are exchanged instead of refilling the whole list.
    std::wstring selectedText = m_templateList.GetItemText(selected);
    std::wstring otherText = m_templateList.GetItemText(other);
    m_templateList.SetItemText(selected, otherText);
    m_templateList.SetItemText(other, selectedText);
    SelectRow(other);
    m_modified = 1;
}

void CFormatEditDialog::OnMoveUp() {
    SwapWithNeighbour(-1);
}

void CFormatEditDialog::OnMoveDown() {
    SwapWithNeighbour(1);
}

// Asks for confirmation and then reads the shipped definitions from Defaults.dat in the
// application folder.
void CFormatEditDialog::OnRestoreDefaults() {
    CModernUIMessageBox box(this);
    std::wstring title = ::GetText(7046);
    std::wstring message = ::GetText(7047);
    box.SetTexts(title.c_str(), message.c_str());
    box.SetType(4);
    // Any answer other than Yes leaves everything unchanged.
    if (box.DoModal() != platform::kIdYes) {
        return;
    }
    ReadTemplateFile(GetAppFolder() + L"/Defaults.dat");
    // Keeps m_origins the same length as the list that was read: new trailing entries are -1 and
    // surplus entries are dropped.
    m_origins.resize(Templates().size(), -1);
    m_modified = 1;
    FillTemplateList();
    SelectRow(m_initialTemplate);
    ShowTemplate();
}

// Writes the user template file only when something changed. If that write fails, the dialog stays
// open with the changes still in the live list.
void CFormatEditDialog::OnOK() {
    if (m_modified && !WriteTemplateFile()) {
        // Closing as if saved would lose the changes at the next start.
        CModernUIMessageBox box(this);
        const std::wstring message =
            platform::Format(GetFormatText(kTemplatesNotSavedText), UserTemplateFilePath());
        box.SetTexts(::GetText(7000).c_str(), message.c_str());
        box.DoModal();
        return;
    }
    // The controls' final state goes into the members before the dialog ends.
    UpdateData(true);
    EndDialog(platform::kIdOk);
}

// Rebuilds the live list from the opening backup and restores the other values saved in
// OnInitDialog.
void CFormatEditDialog::OnCancel() {
    Templates().clear();
    for (const CoverTemplate& t : TemplateList.m_backup) {
        CoverTemplate copy;
        CopyTemplate(t, copy);
        Templates().push_back(std::move(copy));
    }
    TemplateList.m_trailer = m_backupTrailer;
    TemplateList.m_calibrateX = m_backupCalibrateX;
    TemplateList.m_calibrateY = m_backupCalibrateY;
    OptCurrentTray = m_backupTray;
    // Since the list is back to its opening order, every index maps to itself again in
    // IndexAfterEditing.
    m_origins.clear();
    for (size_t i = 0; i < Templates().size(); ++i) {
        m_origins.push_back(static_cast<int>(i));
    }
    // Set before closing so that no list notification during teardown runs ShowTemplate.
    m_updating = 1;
    EndDialog(platform::kIdCancel);
}

// Example: with origins {1, 0, -1} after swapping the first two and adding one, oldIndex 0 gives 1
// and oldIndex 1 gives 0. An old index whose template was removed is absent from the origins and
// gives 0.
int CFormatEditDialog::IndexAfterEditing(int oldIndex) const {
    if (Templates().empty()) {
        return -1;
    }
    // An index that named no template then names none now either.
    if (oldIndex < 0 || oldIndex >= static_cast<int>(TemplateList.m_backup.size())) {
        return oldIndex;
    }
    // Searches for the position whose origin entry is oldIndex; that position is the template's
    // current index.
    auto it = std::find(m_origins.begin(), m_origins.end(), oldIndex);
    return it == m_origins.end() ? 0 : static_cast<int>(it - m_origins.begin());
}

// Sends each control notification to its handler by control id and notification code; the first
// matching route wins.
void CFormatEditDialog::OnCommand(int controlId, int code, platform::Window& from) {
    using Handler = void (CFormatEditDialog::*)();
    struct Route {
        int control;
        int code;
        Handler handler;
    };
    static const Route routes[] = {
        {id::kTemplateList, platform::kItemChanged, &CFormatEditDialog::OnTemplateListItemChanged},
        {id::kLabel, platform::kClicked, &CFormatEditDialog::OnLabel},
        {id::kTray, platform::kClicked, &CFormatEditDialog::OnTray},
        {id::kCenter, platform::kClicked, &CFormatEditDialog::OnCenter},
        {id::kAdd, platform::kClicked, &CFormatEditDialog::OnAdd},
        {id::kCopy, platform::kClicked, &CFormatEditDialog::OnCopy},
        {id::kInches, platform::kClicked, &CFormatEditDialog::OnUnits},
        {id::kMillimeters, platform::kClicked, &CFormatEditDialog::OnUnits},
        {id::kRemove, platform::kClicked, &CFormatEditDialog::OnRemove},
        {id::kName, platform::kEditChange, &CFormatEditDialog::OnNameChange},
        {id::kHoleSize, platform::kEditChange, &CFormatEditDialog::OnHoleSizeChange},
        {id::kMoveUp, platform::kClicked, &CFormatEditDialog::OnMoveUp},
        {id::kMoveDown, platform::kClicked, &CFormatEditDialog::OnMoveDown},
        {id::kAutoDetect, platform::kClicked, &CFormatEditDialog::OnAutodetect},
        {id::kMediaType, platform::kSelChange, &CFormatEditDialog::OnMediaTypeSelChange},
        {id::kPaperSource, platform::kSelChange, &CFormatEditDialog::OnPaperSourceSelChange},
        {id::kLeft, platform::kEditChange, &CFormatEditDialog::OnGeometryChange},
        {id::kTop, platform::kEditChange, &CFormatEditDialog::OnGeometryChange},
        {id::kWidth, platform::kEditChange, &CFormatEditDialog::OnGeometryChange},
        {id::kHeight, platform::kEditChange, &CFormatEditDialog::OnGeometryChange},
        {id::kAddLine, platform::kClicked, &CFormatEditDialog::OnAddLine},
        {id::kShapeList, platform::kSelChange, &CFormatEditDialog::OnShapeListSelChange},
        {id::kAddRectangle, platform::kClicked, &CFormatEditDialog::OnAddRectangle},
        {id::kEditShape, platform::kClicked, &CFormatEditDialog::OnEditShape},
        {id::kDeleteShape, platform::kClicked, &CFormatEditDialog::OnDeleteShape},
        {id::kQuality, platform::kSelChange, &CFormatEditDialog::OnQualitySelChange},
        {id::kTrayLetter, platform::kSelChange, &CFormatEditDialog::OnTraySelChange},
        {id::kSpineTransformation, platform::kClicked, &CFormatEditDialog::OnSpineTransformation},
        {id::kOriginalSpine, platform::kEditChange, &CFormatEditDialog::OnOriginalSpineChange},
        {id::kTargetSpine, platform::kEditChange, &CFormatEditDialog::OnTargetSpineChange},
        {id::kRestoreDefaults, platform::kClicked, &CFormatEditDialog::OnRestoreDefaults},
    };
    // Spin notifications are handled before the table, for any control that is a SpinControl, with
    // its delta passed on. A non-spin window with this code is ignored.
    if (code == platform::kDeltaPos) {
        if (auto* spin = dynamic_cast<platform::SpinControl*>(&from)) {
            OnSpinDeltaPos(controlId, spin->Delta());
        }
        return;
    }
    // A new handler needs a row here with the exact pair of control and code it reacts to.
    for (const Route& r : routes) {
        if (r.control == controlId && r.code == code) {
            (this->*r.handler)();
            return;
        }
    }
    // Notifications with no route go to the base dialog.
    Dialog::OnCommand(controlId, code, from);
}
