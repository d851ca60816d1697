// The "Edit Templates" tile: the template editor, then the main window
// shows the list as the editor left it.
#include <algorithm>

#include "app/template_editor/format_edit_dialog.h"
#include "app/main_window/main_dialog.h"
#include "config/options.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"

void CMainDialog::OnEditTemplates() {
    CFormatEditDialog dialog(this);
    dialog.m_initialTemplate = m_selectedTemplate;
    if (dialog.DoModal() != platform::kIdOk) {
        return;  // the editor has put the list back itself
    }
    // The templates the window and the second image named follow where the
    // editor moved them (a removed one gives the first template).
    m_selectedTemplate = dialog.IndexAfterEditing(m_selectedTemplate);
    SecondTemplateIndex = std::max(0, dialog.IndexAfterEditing(SecondTemplateIndex));
    FillTemplateCombo();
    const int count = static_cast<int>(TemplateList.m_templates.size());
    if (m_selectedTemplate >= count) {
        m_selectedTemplate = count - 1;
    }
    if (m_selectedTemplate >= 0) {
        OptRecentType = m_selectedTemplate;
    }
    m_paper.m_secondTemplate = SecondTemplateIndex;
    ApplySelectedTemplate();
}
