#include "app/template_names.h"

#include "config/language_table.h"
#include "templates/cover_template.h"

std::vector<std::wstring> TemplateListItems() {
    std::vector<std::wstring> items;
    const bool english = LanguageTable.CurrentLanguage() == 0;
    for (const CoverTemplate& t : TemplateList.m_templates) {
        if (t.TranslationId != 0) {
            // Does nothing for an id the table does not hold.
            LanguageTable.SetDefaultText(t.TranslationId, t.Name);
        }
        items.push_back(!english && t.TranslationId != -1 ? GetText(t.TranslationId) : t.Name);
    }
    return items;
}
