/*
 * Holds four tables indexed by language number in one shared order, with English at 0.
 * LanguageTable reads the translation file <program folder>/languages/<LanguageNames entry>.lng,
 * so index 13 reads "Portuguese (Brazil).lng". The tag for the same index goes to
 * platform::SetTextLanguage when the language is chosen. The flag entries are resource names of
 * pictures.
 */
#include "config/language_table.h"

// All four tables must keep this order. Reordering them changes which file and tag a stored
// language number selects. kLanguageCount fixes the size: an extra entry fails to compile, and a
// missing one leaves a null pointer at the end.
const std::array<const wchar_t*, kLanguageCount> LanguageNames = {
    L"English",    L"Dutch",
    L"Spanish",    L"Finnish",
    L"Swedish",    L"French",
    L"German",     L"Italian",
    L"Danish",     L"Russian",
    L"Portuguese", L"Estonian",
    L"Polish",     L"Portuguese (Brazil)",
    L"Norwegian",  L"Greek",
    L"Turkish",    L"Czech",
    L"Romanian",   L"Hungarian",
    L"Latvian",    L"Chinese",
    L"Japanese",   L"Catalan",
    L"Arabic",     L"Vietnamese",
    L"Slovak",
};

const std::array<const wchar_t*, kLanguageCount> LanguageNativeNames = {
    L"English",
    L"Nederlands",
    L"Espa\u00F1ol",
    L"Suomi",
    L"Svenska",
    L"Fran\u00E7ais",
    L"Deutsch",
    L"Italiano",
    L"Dansk",
    L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439",
    L"Portugu\u00EAs",
    L"Estonian",
    L"Polski",
    L"Portugu\u00EAs (Brazil)",
    L"Norsk",
    L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
    L"T\u00FCrk",
    L"\u010Cesky",
    L"Rom\u00E2n",
    L"Magyar",
    L"Latvian",
    L"\u4E2D\u570B",
    L"\u5192\u967A",
    L"Catal\u00E0",
    L"\u0627\u0644\u0639\u0631\u0628\u064A\u0629",
    L"ti\u1EBFng Vi\u1EC7t",
    L"Slovensk\u00FD",
};

const std::array<const wchar_t*, kLanguageCount> LanguageFlagImages = {
    L"IDP_FLAG_USA",     L"IDP_FLAG_NETHERLANDS", L"IDP_FLAG_SPAIN",    L"IDP_FLAG_FINLAND",
    L"IDP_FLAG_SWEDEN",  L"IDP_FLAG_FRANCE",      L"IDP_FLAG_GERMANY",  L"IDP_FLAG_ITALY",
    L"IDP_FLAG_DENMARK", L"IDP_FLAG_RUSSIA",      L"IDP_FLAG_PORTUGAL", L"IDP_FLAG_ESTONIA",
    L"IDP_FLAG_POLAND",  L"IDP_FLAG_BRAZIL",      L"IDP_FLAG_NORWAY",   L"IDP_FLAG_GREECE",
    L"IDP_FLAG_TURKEY",  L"IDP_FLAG_CZECH",       L"IDP_FLAG_ROMANIA",  L"IDP_FLAG_HUNGARY",
    L"IDP_FLAG_LATVIA",  L"IDP_FLAG_CHINA",       L"IDP_FLAG_JAPAN",    L"IDP_FLAG_CATALAN",
    L"IDP_FLAG_ARABIC",  L"IDP_FLAG_VIETNAM",     L"IDP_FLAG_SLOVAKIA",
};

// For example, number 13 gives "pt-BR", matching "Portuguese (Brazil)" in LanguageNames.
const std::array<const char*, kLanguageCount> LanguageTags = {
    "en", "nl", "es", "fi", "sv", "fr", "de", "it",    "da", "ru", "pt", "et", "pl", "pt-BR",
    "nb", "el", "tr", "cs", "ro", "hu", "lv", "zh-CN", "ja", "ca", "ar", "vi", "sk",
};
