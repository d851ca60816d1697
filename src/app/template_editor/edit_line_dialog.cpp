/*
 * Builds the dialog for one guide line on CGuideDialog, handing it a static control template and
 * the pairs that translate the line's own controls. OnInitDialog derives the line type from m_x1
 * before the base initialises. UpdateData moves that type between m_lineType and the radio group.
 * ReadCoordinates either reads the four edits for a custom line or turns the chosen edge into a
 * code in m_x1, and ShapeText formats the values that result.
 */
#include "app/template_editor/edit_line_dialog.h"

#include "platform/ui/radio_button.h"
#include "templates/cover_template.h"
#include "templates/template_text.h"

namespace {

namespace id {
constexpr int kLeft = 1014;
constexpr int kRight = 1030;
constexpr int kTop = 1031;
constexpr int kBottom = 1032;
constexpr int kCustom = 1033;
constexpr int kY1 = 1045;
constexpr int kX2 = 1046;
constexpr int kY2 = 1047;
constexpr int kX1 = 1106;
constexpr int kStartGroup = 1097;
constexpr int kEndGroup = 1100;
constexpr int kStartX = 1095;
constexpr int kStartY = 1096;
constexpr int kEndX = 1098;
constexpr int kEndY = 1099;
}  // namespace id

// The Custom button's position in the line-type group, counted as LineTypeOf and ReadCoordinates
// both count it: left 0, right 1, top 2, bottom 3.
constexpr int kCustomType = 4;

// The line dialog's own controls; the shared ones follow (CGuideDialog).
constexpr ControlText kTranslations[] = {
    {7101, 1105},        {7102, id::kLeft},   {7103, id::kRight},      {7104, id::kTop},
    {7105, id::kBottom}, {7106, id::kCustom}, {7107, id::kStartGroup}, {7108, id::kStartX},
    {7109, id::kStartY}, {7108, id::kEndX},   {7109, id::kEndY},       {7110, id::kEndGroup},
};

// The radio button of the group that `x1` stands for.
int LineTypeOf(double x1) {
    if (x1 == COORD_AUTO) {
        return 5;  // no button of the group
    }
    if (x1 == COORD_LEFT) {
        return 0;
    }
    if (x1 == COORD_RIGHT) {
        return 1;
    }
    if (x1 == COORD_TOP) {
        return 2;
    }
    if (x1 == COORD_BOTTOM) {
        return 3;
    }
    // Any value equal to none of the five constants, 12.5 for example, is a custom coordinate and
    // gives 4.
    return kCustomType;
}

}  // namespace

const platform::DialogTemplate& EditLineTemplate() {
    using platform::ItemKind;
    // Built on the first call only and shared by every line dialog after that, so the returned
    // reference stays valid.
    static const platform::DialogTemplate t{
        .id = 132,
        .cx = 244,
        .cy = 212,
        .caption = true,
        .title = L"Add / Edit Line",
        .items =
            {
                {1105, ItemKind::GroupBox, L"Line type", 7, 7, 230, 75, false},
                {.id = id::kLeft,
                 .kind = ItemKind::RadioButton,
                 .caption = L"Vertical line on the left of the cover.",
                 .x = 14,
                 .y = 18,
                 .cx = 215,
                 .cy = 10,
                 .groupStart = true},
                {id::kRight, ItemKind::RadioButton, L"Vertical line on the right of the cover.", 14,
                 30, 215, 10},
                {id::kTop, ItemKind::RadioButton, L"Horizontal line at the top of the cover.", 14,
                 42, 215, 10},
                {id::kBottom, ItemKind::RadioButton, L"Horizontal line at the bottom of the cover.",
                 14, 54, 215, 10},
                {id::kCustom, ItemKind::RadioButton, L"Custom (specify the coordinates).", 14, 66,
                 215, 10},
                {.id = id::kStartGroup,
                 .kind = ItemKind::GroupBox,
                 .caption = L"Start position",
                 .x = 7,
                 .y = 86,
                 .cx = 112,
                 .cy = 32,
                 .tabStop = false,
                 .groupStart = true},
                {id::kStartX, ItemKind::Static, L"X:", 14, 100, 10, 8, false},
                {id::kX1, ItemKind::Edit, L"", 26, 98, 35, 12},
                {id::kStartY, ItemKind::Static, L"Y:", 66, 100, 10, 8, false},
                {id::kY1, ItemKind::Edit, L"", 78, 98, 35, 12},
                {id::kEndGroup, ItemKind::GroupBox, L"End position", 125, 86, 112, 32, false},
                {id::kEndX, ItemKind::Static, L"X:", 132, 100, 10, 8, false},
                {id::kX2, ItemKind::Edit, L"", 144, 98, 35, 12},
                {id::kEndY, ItemKind::Static, L"Y:", 184, 100, 10, 8, false},
                {id::kY2, ItemKind::Edit, L"", 196, 98, 35, 12},
                {1104, ItemKind::Static,
                 L"All positions are relative from the top left position of the cover.", 7, 122,
                 230, 8, false},
                {1101, ItemKind::GroupBox, L"Line style", 7, 134, 230, 24, false},
                {.id = guide_id::kSolid,
                 .kind = ItemKind::RadioButton,
                 .caption = L"Solid",
                 .x = 14,
                 .y = 145,
                 .cx = 60,
                 .cy = 10,
                 .groupStart = true},
                {guide_id::kDashed, ItemKind::RadioButton, L"Dashed", 80, 145, 60, 10},
                {.id = 1094,
                 .kind = ItemKind::Static,
                 .caption = L"Preview:",
                 .x = 7,
                 .y = 164,
                 .cx = 40,
                 .cy = 8,
                 .tabStop = false,
                 .groupStart = true},
                {.id = guide_id::kPreview,
                 .kind = ItemKind::Edit,
                 .caption = L"",
                 .x = 7,
                 .y = 174,
                 .cx = 230,
                 .cy = 12,
                 .readOnly = true},
                {platform::kIdOk, ItemKind::PushButton, L"OK", 132, 192, 50, 14},
                {platform::kIdCancel, ItemKind::PushButton, L"Cancel", 187, 192, 50, 14},
            },
    };
    return t;
}

CEditLineDialog::CEditLineDialog(platform::Window* owner)
    : CGuideDialog(EditLineTemplate(), owner, 7100, kTranslations) {}

bool CEditLineDialog::OnInitDialog() {
    // Taken from m_x1 before the base's OnInitDialog runs, so the line type matches the value the
    // dialog was given.
    m_lineType = LineTypeOf(m_x1);
    return CGuideDialog::OnInitDialog();
}

std::array<CGuideDialog::Coordinate, 4> CEditLineDialog::Coordinates() {
    // Pairs each edit's number with the value and the text it fills, start point first, then end
    // point.
    return {{{id::kX1, &m_x1, &m_x1Text},
             {id::kY1, &m_y1, &m_y1Text},
             {id::kX2, &m_x2, &m_x2Text},
             {id::kY2, &m_y2, &m_y2Text}}};
}

void CEditLineDialog::UpdateData(bool save) {
    CGuideDialog::UpdateData(save);
    // The group is reached through its first button. Before the controls exist there is no such
    // button, and only the base's values are moved.
    auto* type = Item<platform::RadioButton>(id::kLeft);
    if (!type) {
        return;
    }
    if (save) {
        m_lineType = platform::GetRadioGroupValue(*type);
        return;
    }
    // Lives until the function returns, so it covers the setting of the group.
    platform::ChangesHeld held;
    platform::SetRadioGroupValue(*type, m_lineType);
}

void CEditLineDialog::ReadCoordinates() {
    // The edits, their labels and their group boxes are enabled only for a custom line and
    // disabled for every edge.
    bool custom = m_lineType == kCustomType;
    for (int control : {id::kStartGroup, id::kEndGroup, id::kStartX, id::kStartY, id::kEndX,
                        id::kEndY, id::kX1, id::kY1, id::kX2, id::kY2}) {
        if (Window* w = Child(control)) {
            w->Enable(custom);
        }
    }
    if (custom) {
        CGuideDialog::ReadCoordinates();
        return;
    }
    // For an edge the typed texts are dropped and only m_x1 carries the line: type 0 gives 5001
    // and type 3 gives 5004, while y1, x2 and y2 keep whatever they held.
    m_x1Text.clear();
    m_y1Text.clear();
    m_x2Text.clear();
    m_y2Text.clear();
    // An edge code; with no button on the group reads -1, which keeps the
    // automatic 5000.
    m_x1 = m_lineType + 5001;
}

std::wstring CEditLineDialog::ShapeText() {
    return FormatLineText(m_solid, m_inches, m_x1, m_y1, m_x2, m_y2);
}

void CEditLineDialog::OnCommand(int controlId, int code, platform::Window& from) {
    switch (controlId) {
        case id::kLeft:
        case id::kRight:
        case id::kTop:
        case id::kBottom:
        case id::kCustom:
            // Other notifications from the five type buttons stop here and never reach
            // CGuideDialog; commands from every other control go on to it.
            if (code == platform::kClicked) {
                UpdatePreview();
            }
            return;
        default:
            CGuideDialog::OnCommand(controlId, code, from);
    }
}
