#include "app/template_names.h"

#include <utility>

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
        std::wstring name = t.Name;
        if (!english && t.TranslationId != -1) {
            // An id the table does not hold shows the template's own name.
            std::wstring translated = GetText(t.TranslationId);
            if (translated != LanguageTable.m_unknownText) {
                name = std::move(translated);
            }
        }
        items.push_back(std::move(name));
    }
    return items;
}
