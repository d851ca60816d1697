/*
 * Builds the dialog for one guide rectangle on CGuideDialog from a static control template and the
 * pairs that translate its own labels. The shared solid and dashed buttons and the preview use the
 * guide_id numbers. Coordinates hands the base the x, y, width and height edits together with the
 * fields they fill. ShapeText formats those four values with the style and the unit.
 */
#include "app/template_editor/edit_rect_dialog.h"

#include "templates/template_text.h"

namespace {

namespace id {
// These are the four edits. Their labels 1095 and 1096 share texts 7108 and 7109 with the line
// dialog's start-point labels.
constexpr int kX = 1107;
constexpr int kY = 1108;
constexpr int kWidth = 1109;
constexpr int kHeight = 1110;
}  // namespace id

// The rectangle dialog's own controls; the shared ones follow (CGuideDialog).
constexpr ControlText kTranslations[] = {
    {7201, 1113}, {7108, 1095}, {7109, 1096}, {7202, 1114}, {7203, 1111}, {7204, 1112},
};

}  // namespace

const platform::DialogTemplate& EditRectTemplate() {
    using platform::ItemKind;
    // Built on the first call only and shared by every rectangle dialog after that.
    static const platform::DialogTemplate t{
        .id = 133,
        .cx = 260,
        .cy = 133,
        .caption = true,
        .title = L"Add / Edit Rectangle",
        .items =
            {
                {1113, ItemKind::GroupBox, L"Top left position", 7, 7, 112, 32, false},
                {1095, ItemKind::Static, L"X:", 14, 21, 10, 8, false},
                {id::kX, ItemKind::Edit, L"", 26, 19, 35, 12},
                {1096, ItemKind::Static, L"Y:", 66, 21, 10, 8, false},
                {id::kY, ItemKind::Edit, L"", 78, 19, 35, 12},
                {1114, ItemKind::GroupBox, L"Size", 125, 7, 128, 32, false},
                {1111, ItemKind::Static, L"Width:", 131, 21, 24, 8, false},
                {id::kWidth, ItemKind::Edit, L"", 156, 19, 30, 12},
                {1112, ItemKind::Static, L"Height:", 189, 21, 26, 8, false},
                {id::kHeight, ItemKind::Edit, L"", 216, 19, 32, 12},
                {1104, ItemKind::Static,
                 L"All positions are relative from the top left position of the cover.", 7, 43, 246,
                 8, false},
                {1101, ItemKind::GroupBox, L"Line style", 7, 55, 246, 24, false},
                {.id = guide_id::kSolid,
                 .kind = ItemKind::RadioButton,
                 .caption = L"Solid",
                 .x = 14,
                 .y = 66,
                 .cx = 60,
                 .cy = 10,
                 .groupStart = true},
                {guide_id::kDashed, ItemKind::RadioButton, L"Dashed", 80, 66, 60, 10},
                {.id = 1094,
                 .kind = ItemKind::Static,
                 .caption = L"Preview:",
                 .x = 7,
                 .y = 85,
                 .cx = 40,
                 .cy = 8,
                 .tabStop = false,
                 .groupStart = true},
                {.id = guide_id::kPreview,
                 .kind = ItemKind::Edit,
                 .caption = L"",
                 .x = 7,
                 .y = 95,
                 .cx = 246,
                 .cy = 12,
                 .readOnly = true},
                {platform::kIdOk, ItemKind::PushButton, L"OK", 148, 113, 50, 14},
                {platform::kIdCancel, ItemKind::PushButton, L"Cancel", 203, 113, 50, 14},
            },
    };
    return t;
}

CEditRectDialog::CEditRectDialog(platform::Window* owner)
    : CGuideDialog(EditRectTemplate(), owner, 7200, kTranslations) {}

std::array<CGuideDialog::Coordinate, 4> CEditRectDialog::Coordinates() {
    // Position first, then size, the same order in which ShapeText passes them to FormatRectText.
    return {{{id::kX, &m_x, &m_xText},
             {id::kY, &m_y, &m_yText},
             {id::kWidth, &m_width, &m_widthText},
             {id::kHeight, &m_height, &m_heightText}}};
}

std::wstring CEditRectDialog::ShapeText() {
    return FormatRectText(m_solid, m_inches, m_x, m_y, m_width, m_height);
}
