// The template editor's guide list: the selected template's lines, then its
// rectangles, each item carrying its kind beside its index.
#include "app/template_editor/edit_line_dialog.h"
#include "app/template_editor/edit_rect_dialog.h"
#include "app/template_editor/format_edit_dialog.h"
#include "app/template_editor/format_edit_ids.h"
#include "templates/template_text.h"

namespace id = format_edit_id;

namespace {

// Item data: the index, with this flag for a rectangle.
constexpr std::int64_t kRectFlag = std::int64_t{1} << 32;

bool IsRect(std::int64_t data) {
    return (data & kRectFlag) != 0;
}
size_t IndexOf(std::int64_t data) {
    return static_cast<size_t>(data & (kRectFlag - 1));
}

CoverTemplate* TemplateAt(int index) {
    if (index < 0 || index >= static_cast<int>(TemplateList.m_templates.size())) {
        return nullptr;
    }
    return &TemplateList.m_templates[static_cast<size_t>(index)];
}

// The shape an item names, nullptr when there is none (any more).
TemplateShape* ShapeOf(CoverTemplate& t, std::int64_t data) {
    std::vector<TemplateShape>& shapes = IsRect(data) ? t.Rects : t.Lines;
    size_t index = IndexOf(data);
    return index < shapes.size() ? &shapes[index] : nullptr;
}

}  // namespace

platform::ListBox* CFormatEditDialog::ShapeList() const {
    return Item<platform::ListBox>(id::kShapeList);
}

void CFormatEditDialog::FillShapeList() {
    int selected = SelectedTemplate();
    CoverTemplate* t = TemplateAt(selected);
    platform::ListBox* list = ShapeList();
    if (!t || !list) {
        m_paper.m_frontTemplate = -1;
        RepaintPaper();
        return;
    }
    bool inches = m_units == 0;
    list->ResetContent();
    for (size_t i = 0; i < t->Lines.size(); ++i) {
        const TemplateShape& s = t->Lines[i];
        int item = list->AddString(FormatLineText(s.Solid, inches, s.X1, s.Y1, s.X2, s.Y2));
        list->SetItemData(item, static_cast<std::int64_t>(i));
    }
    for (size_t j = 0; j < t->Rects.size(); ++j) {
        const TemplateShape& s = t->Rects[j];
        int item = list->AddString(FormatRectText(s.Solid, inches, s.X1, s.Y1, s.X2, s.Y2));
        list->SetItemData(item, kRectFlag | static_cast<std::int64_t>(j));
    }
    m_paper.m_frontTemplate = selected;
    RepaintPaper();
}

void CFormatEditDialog::OnShapeListSelChange() {
    platform::ListBox* list = ShapeList();
    bool enable = SelectedTemplate() >= 0 && list && list->GetCurSel() >= 0;
    EnableItem(id::kEditShape, enable);
    EnableItem(id::kDeleteShape, enable);
}

void CFormatEditDialog::OnAddLine() {
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    if (!t) {
        return;
    }
    CEditLineDialog dialog(this);
    dialog.m_x1 = dialog.m_y1 = dialog.m_x2 = dialog.m_y2 = 0;
    dialog.m_solid = 1;
    dialog.m_inches = m_units == 0;
    if (dialog.DoModal() != platform::kIdOk) {
        return;
    }
    t = TemplateAt(SelectedTemplate());
    if (!t) {
        return;
    }
    t->Lines.push_back({dialog.m_x1, dialog.m_y1, dialog.m_x2, dialog.m_y2, dialog.m_solid});
    FillShapeList();
    m_modified = 1;
}

void CFormatEditDialog::OnAddRectangle() {
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    if (!t) {
        return;
    }
    CEditRectDialog dialog(this);
    dialog.m_x = dialog.m_y = 0;
    dialog.m_width = dialog.m_height = 100;
    dialog.m_solid = 1;
    dialog.m_inches = m_units == 0;
    if (dialog.DoModal() != platform::kIdOk) {
        return;
    }
    t = TemplateAt(SelectedTemplate());
    if (!t) {
        return;
    }
    t->Rects.push_back({dialog.m_x, dialog.m_y, dialog.m_width, dialog.m_height, dialog.m_solid});
    FillShapeList();
    m_modified = 1;
}

void CFormatEditDialog::OnEditShape() {
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    platform::ListBox* list = ShapeList();
    if (!t || !list || list->GetCurSel() < 0) {
        return;
    }
    std::int64_t data = list->GetItemData(list->GetCurSel());
    TemplateShape* shape = ShapeOf(*t, data);
    if (!shape) {
        return;
    }
    TemplateShape edited = *shape;
    if (IsRect(data)) {
        CEditRectDialog dialog(this);
        dialog.m_x = edited.X1;
        dialog.m_y = edited.Y1;
        dialog.m_width = edited.X2;
        dialog.m_height = edited.Y2;
        dialog.m_solid = edited.Solid;
        dialog.m_inches = m_units == 0;
        if (dialog.DoModal() != platform::kIdOk) {
            return;
        }
        edited = {dialog.m_x, dialog.m_y, dialog.m_width, dialog.m_height, dialog.m_solid};
    } else {
        CEditLineDialog dialog(this);
        dialog.m_x1 = edited.X1;
        dialog.m_y1 = edited.Y1;
        dialog.m_x2 = edited.X2;
        dialog.m_y2 = edited.Y2;
        dialog.m_solid = edited.Solid;
        dialog.m_inches = m_units == 0;
        if (dialog.DoModal() != platform::kIdOk) {
            return;
        }
        edited = {dialog.m_x1, dialog.m_y1, dialog.m_x2, dialog.m_y2, dialog.m_solid};
    }
    // The list may have changed under the dialog: look the shape up again.
    t = TemplateAt(SelectedTemplate());
    shape = t ? ShapeOf(*t, data) : nullptr;
    if (!shape) {
        return;
    }
    *shape = edited;
    FillShapeList();
    m_modified = 1;
}

void CFormatEditDialog::OnDeleteShape() {
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    platform::ListBox* list = ShapeList();
    if (!t || !list || list->GetCurSel() < 0) {
        return;
    }
    int position = list->GetCurSel();
    std::int64_t data = list->GetItemData(position);
    std::vector<TemplateShape>& shapes = IsRect(data) ? t->Rects : t->Lines;
    size_t index = IndexOf(data);
    if (index >= shapes.size()) {
        return;
    }
    shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(index));
    FillShapeList();
    int count = list->GetCount();
    list->SetCurSel(position < count ? position : count - 1);
    m_modified = 1;
}
