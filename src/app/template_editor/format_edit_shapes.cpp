// The template editor's guide list: the selected template's lines, then its
// rectangles, each item carrying its kind beside its index.
#include <memory>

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
// Masks off the flag and every bit above it: 4294967299 & 4294967295 gives back 3.
size_t IndexOf(std::int64_t data) {
    return static_cast<size_t>(data & (kRectFlag - 1));
}

// The shape an item names, nullptr when there is none (any more).
TemplateShape* ShapeOf(CoverTemplate& t, std::int64_t data) {
    // The flag picks the vector and the index is checked against its size, so item data that
    // outlived a change to the template yields nullptr rather than another shape.
    std::vector<TemplateShape>& shapes = IsRect(data) ? t.Rects : t.Lines;
    size_t index = IndexOf(data);
    return index < shapes.size() ? &shapes[index] : nullptr;
}

}  // namespace

platform::ListBox* CFormatEditDialog::ShapeList() const {
    return Item<platform::ListBox>(id::kShapeList);
}

// Rebuilds the list from scratch on every call, so the items' data always matches the vectors'
// current order. Without a template or a list, the list keeps its old items; only the paper
// preview is told there is no front template (-1).
void CFormatEditDialog::FillShapeList() {
    int selected = SelectedTemplate();
    CoverTemplate* t = TemplateAt(selected);
    platform::ListBox* list = ShapeList();
    if (!t || !list) {
        m_paper.m_frontTemplate = -1;
        RepaintPaper();
        return;
    }
    // m_units 0 shows the coordinates in inches; any other value leaves them in the unit the
    // template stores.
    bool inches = m_units == 0;
    list->ResetContent();
    for (size_t i = 0; i < t->Lines.size(); ++i) {
        const TemplateShape& s = t->Lines[i];
        int item = list->AddString(FormatLineText(s.Solid, inches, s.X1, s.Y1, s.X2, s.Y2));
        // Line items carry only their index, so the rectangle flag is never set on them.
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
    // Edit and Delete are enabled only when a template is selected and the list has a selected
    // item.
    bool enable = SelectedTemplate() >= 0 && list && list->GetCurSel() >= 0;
    EnableItem(id::kEditShape, enable);
    EnableItem(id::kDeleteShape, enable);
}

// `shape` is overwritten only when the dialog ends with OK. After a cancel it keeps its value and
// the caller gets false.
bool CFormatEditDialog::EditShapeInDialog(bool rect, TemplateShape& shape) {
    std::unique_ptr<CGuideDialog> dialog;
    if (rect) {
        dialog = std::make_unique<CEditRectDialog>(this);
    } else {
        dialog = std::make_unique<CEditLineDialog>(this);
    }
    dialog->SetShape(shape);
    // The dialog uses the same unit choice as the list, because ReadGuideNumber converts inches to
    // millimetres.
    dialog->m_inches = m_units == 0;
    if (dialog->DoModal() != platform::kIdOk) {
        return false;
    }
    shape = dialog->Shape();
    return true;
}

void CFormatEditDialog::OnAddLine() {
    OnAddShape(false);
}

void CFormatEditDialog::OnAddRectangle() {
    OnAddShape(true);
}

void CFormatEditDialog::OnAddShape(bool rect) {
    if (!TemplateAt(SelectedTemplate())) {
        return;
    }
    // A new line lies at 0; a new rectangle is 100 by 100 mm at 0.
    TemplateShape shape = rect ? TemplateShape{0, 0, 100, 100, 1} : TemplateShape{0, 0, 0, 0, 1};
    if (!EditShapeInDialog(rect, shape)) {
        return;
    }
    // The list may have changed under the dialog: look the template up again.
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    if (!t) {
        return;
    }
    (rect ? t->Rects : t->Lines).push_back(shape);
    FillShapeList();
    m_modified = 1;
}

void CFormatEditDialog::OnEditShape() {
    CoverTemplate* t = TemplateAt(SelectedTemplate());
    platform::ListBox* list = ShapeList();
    if (!t || !list || list->GetCurSel() < 0) {
        return;
    }
    // The item data is read before the dialog runs, because the refill afterwards gives every item
    // new data.
    std::int64_t data = list->GetItemData(list->GetCurSel());
    TemplateShape* shape = ShapeOf(*t, data);
    if (!shape) {
        return;
    }
    // The dialog edits a copy: a cancel leaves the template untouched, and nothing points into the
    // vector while the modal dialog runs.
    TemplateShape edited = *shape;
    if (!EditShapeInDialog(IsRect(data), edited)) {
        return;
    }
    // The list may have changed under the dialog: look the shape up again.
    t = TemplateAt(SelectedTemplate());
    // The shape is found again by the same kind and index; if that index now lies past the end,
    // the edit is dropped.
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
    // The position is kept so that the selection can stay in place after the list is refilled.
    int position = list->GetCurSel();
    std::int64_t data = list->GetItemData(position);
    std::vector<TemplateShape>& shapes = IsRect(data) ? t->Rects : t->Lines;
    size_t index = IndexOf(data);
    if (index >= shapes.size()) {
        return;
    }
    // Erasing moves every later shape of the same kind down by one index, which makes the old item
    // data stale; the refill renumbers it.
    shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(index));
    FillShapeList();
    int count = list->GetCount();
    // The same position stays selected, or the last item when the deleted one was last. Deleting
    // the item at position 4 of 5 leaves count 4, so position 3 is selected. An empty list gets
    // -1.
    list->SetCurSel(position < count ? position : count - 1);
    m_modified = 1;
}
