// The names the template lists show.
#pragma once

#include <string>
#include <vector>

// One item per template of TemplateList, in list order: the translated name
// while the language is not English and the template has a translation id,
// else its own name. A template's name also becomes the English text of its
// translation id.
std::vector<std::wstring> TemplateListItems();
