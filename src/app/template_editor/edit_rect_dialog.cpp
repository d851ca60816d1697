#include "app/template_editor/edit_rect_dialog.h"

#include "app/template_editor/edit_line_dialog.h"
#include "config/language_table.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/radio_button.h"
#include "templates/template_text.h"

namespace {

namespace id {
constexpr int kX = 1107;
constexpr int kY = 1108;
constexpr int kWidth = 1109;
constexpr int kHeight = 1110;
constexpr int kPreview = 1027;
constexpr int kSolid = 1102;
constexpr int kDashed = 1103;
}  // namespace id

struct Translation {
    int text;
    int control;
};

constexpr Translation kTranslations[] = {
    {7201, 1113}, {7108, 1095}, {7109, 1096},       {7202, 1114},        {7203, 1111}, {7204, 1112},
    {7111, 1104}, {7112, 1101}, {7113, id::kSolid}, {7114, id::kDashed}, {7115, 1094},
};

}  // namespace

const platform::DialogTemplate& EditRectTemplate() {
    using platform::ItemKind;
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
                {.id = id::kSolid,
                 .kind = ItemKind::RadioButton,
                 .caption = L"Solid",
                 .x = 14,
                 .y = 66,
                 .cx = 60,
                 .cy = 10,
                 .groupStart = true},
                {id::kDashed, ItemKind::RadioButton, L"Dashed", 80, 66, 60, 10},
                {.id = 1094,
                 .kind = ItemKind::Static,
                 .caption = L"Preview:",
                 .x = 7,
                 .y = 85,
                 .cx = 40,
                 .cy = 8,
                 .tabStop = false,
                 .groupStart = true},
                {.id = id::kPreview,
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

CEditRectDialog::CEditRectDialog(platform::Window* owner) : Dialog(EditRectTemplate(), owner) {}

bool CEditRectDialog::OnInitDialog() {
    UpdateData(false);
    m_previewFont = platform::Font::FromPointSize(90, L"Courier New");
    if (auto* preview = Item<platform::EditControl>(id::kPreview)) {
        preview->SetFont(m_previewFont);
    }
    m_xText = FormatCoordinate(m_inches, m_x);
    m_yText = FormatCoordinate(m_inches, m_y);
    m_widthText = FormatCoordinate(m_inches, m_width);
    m_heightText = FormatCoordinate(m_inches, m_height);
    m_lineStyle = m_solid ? 0 : 1;
    UpdateData(false);
    if (LanguageTable.CurrentLanguage() != 0) {
        for (const Translation& t : kTranslations) {
            if (Window* control = Child(t.control)) {
                SetWindowTextById(*control, t.text);
            }
        }
        SetText(::GetText(7200));
    }
    UpdatePreview();
    return false;
}

void CEditRectDialog::UpdateData(bool save) {
    auto* preview = Item<platform::EditControl>(id::kPreview);
    auto* style = Item<platform::RadioButton>(id::kSolid);
    struct Text {
        int control;
        std::wstring* member;
    };
    const Text texts[] = {{id::kX, &m_xText},
                          {id::kY, &m_yText},
                          {id::kWidth, &m_widthText},
                          {id::kHeight, &m_heightText}};
    if (save) {
        if (preview) {
            m_preview = preview->Text();
        }
        if (style) {
            m_lineStyle = platform::GetRadioGroupValue(*style);
        }
        for (const Text& t : texts) {
            if (auto* edit = Item<platform::EditControl>(t.control)) {
                *t.member = edit->Text();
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
    for (const Text& t : texts) {
        if (auto* edit = Item<platform::EditControl>(t.control)) {
            edit->SetText(*t.member);
        }
    }
}

void CEditRectDialog::UpdatePreview() {
    UpdateData(true);
    m_x = ReadGuideNumber(m_xText, m_inches);
    m_y = ReadGuideNumber(m_yText, m_inches);
    m_width = ReadGuideNumber(m_widthText, m_inches);
    m_height = ReadGuideNumber(m_heightText, m_inches);
    m_solid = m_lineStyle == 0 ? 1 : 0;
    m_preview = FormatRectText(m_solid, m_inches, m_x, m_y, m_width, m_height);
    UpdateData(false);
}

void CEditRectDialog::OnCommand(int controlId, int code, platform::Window& from) {
    switch (controlId) {
        case id::kSolid:
        case id::kDashed:
            if (code == platform::kClicked) {
                UpdatePreview();
            }
            return;
        case id::kX:
        case id::kY:
        case id::kWidth:
        case id::kHeight:
            if (code == platform::kEditChange) {
                UpdatePreview();
            }
            return;
        default:
            Dialog::OnCommand(controlId, code, from);
    }
}
