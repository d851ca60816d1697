/*
 * Keeps one text list per language, each parallel to m_textIds, so an id's first position in
 * kTextIds indexes every list. English (list 0) starts from the built-in texts and grows with
 * window captions and template names. Any other language's list is parsed from its translation
 * file by ParseLanguageFile. A lookup maps the id to its position and takes the current language's
 * text there, falling back to English when that text is empty. m_mutex guards the current language
 * and the lists, so lists are swapped in whole. SetDefaultTexts rebuilds the English list, so
 * texts added earlier are lost.
 */
#include "config/language_table.h"

#include <algorithm>

#include "config/folders.h"
#include "config/text_file.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "platform/text/text_edit.h"
#include "platform/text/text_language.h"

namespace {

// Every registered text id, in the order the translation lists follow. 9026,
// 9027 and 9028 stand twice; lookups take their first place.
// clang-format off
const int kTextIds[] = {
    1500, 1501, 1502, 1503, 1504, 1505, 1506, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
    1008, 1009, 1010, 1011, 1012, 1013, 1014, 2000, 2001, 2002, 2003, 2004, 2500, 2501, 2502,
    2503, 2504, 2505, 2506, 2507, 4004, 4005, 4006, 4007, 4008, 4009, 4010, 4011, 4012, 4013,
    5000, 5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010, 5011, 5016, 5017, 5018,
    5019, 5020, 5023, 5024, 5025, 5026, 6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008, 7000,
    7001, 7002, 7003, 7004, 7005, 7006, 7008, 7009, 7013, 7014, 7015, 7016, 7017, 7018, 7019,
    7021, 7022, 7023, 7024, 7025, 7027, 7028, 7029, 7032, 7033, 7034, 7035, 7036, 7037, 7038,
    7039, 7040, 7041, 7042, 7043, 7044, 7045, 7046, 7047, 7100, 7101, 7102, 7103, 7104, 7105,
    7106, 7107, 7108, 7109, 7110, 7111, 7112, 7113, 7114, 7115, 7200, 7201, 7202, 7203, 7204,
    9000, 9001, 9002, 9003, 9004, 9005, 9008, 9009, 9011, 9026, 9014, 9027, 9028, 9017, 9018,
    9019, 9015, 9026, 9027, 9028, 9029, 9030, 9031, 9032, 9033, 9034, 9035, 9036,
    // Messages of this program's own: the updater that does not start, a
    // batch's pages that failed, the templates that could not be saved, the
    // files that could not be read at start.
    4014, 6009, 7048, 4015, 4016, 4017, 4018, 4019,
};
// clang-format on

struct BuiltInText {
    int id;
    const wchar_t* text;
};

// The English texts no window caption carries.
const BuiltInText kEnglishTexts[] = {
    {1500, L"On"},
    {1501, L"Off"},
    {1502, L"OK"},
    {1503, L"Cancel"},
    {1504, L"Yes"},
    {1505, L"No"},
    {1506, L"Loading..."},
    {7038, L"High"},
    {7039, L"Standard"},
    {7040, L"Draft"},
    {6001, L"Batch Print: %d images selected"},
    {1012, L"Image from Clipboard"},
    {4006, L"A new version of Plakato is available."},
    {4007, L"Would you like to close Plakato and install the new version?"},
    {4008, L"You already have the latest version."},
    {6008, L"Remove all images from Batch?"},
    {4004, L"The cover is (partly) positioned outside the printable area of your printer."},
    {4005,
     L"It will be corrected automatically if possible. Please check the settings for this "
     L"Template."},
    {7034, L"Default"},
    {7035, L"<printer default>"},
    {7036, L"New Template"},
    {7037, L"Copy of"},
    {7045, L"Restore default values"},
    {7046, L"Restore templates to default"},
    {7047,
     L"Are you sure? All values will be restored to the default values. This can't be undone."},
    {4009, L"Unable to connect to the server."},
    {4010, L"Your settings could not be saved."},
    {4011, L"An interrupted update has been completed."},
    {4012, L"An interrupted update has been undone. The previous version is in place."},
    {4013, L"An interrupted update could not be completed or undone."},
    {4014, L"The updater could not be started."},
    {6009, L"These pictures could not be printed:"},
    {7048, L"The templates could not be saved to \"%s\"."},
    {4015, L"Some of your files could not be read. They are kept as they are."},
    {4016, L"Settings: %s"},
    {4017, L"Changed settings are saved to %s."},
    {4018, L"Templates: %s"},
    {4019, L"The shipped templates are used in this run."},
};

}  // namespace

CLanguageTable LanguageTable;

// The ids are copied once, and their order sets the position of every text in every list.
CLanguageTable::CLanguageTable() : m_textIds(std::begin(kTextIds), std::end(kTextIds)) {}

// A linear search, so an id that stands twice, such as 9026, always resolves to its first place.
int CLanguageTable::PositionOf(int id) const {
    const auto it = std::find(m_textIds.begin(), m_textIds.end(), id);
    return it == m_textIds.end() ? -1 : static_cast<int>(it - m_textIds.begin());
}

std::wstring CLanguageTable::TextAt(int language, int position) const {
    // An out-of-range language or position gives an empty text, which the callers treat as "no
    // text here".
    if (language < 0 || language >= kLanguageCount || position < 0) {
        return std::wstring();
    }
    const auto& list = m_texts[static_cast<size_t>(language)];
    // A list shorter than the ids, as for a language that was never loaded, gives empty texts too.
    return static_cast<size_t>(position) < list.size() ? list[static_cast<size_t>(position)]
                                                       : std::wstring();
}

int CLanguageTable::CurrentLanguage() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentLanguage;
}

void CLanguageTable::SetLanguage(int index) {
    // A stored setting may hold anything; what is not a language is English.
    if (index < 0 || index >= kLanguageCount) {
        index = 0;
    }
    // English needs no file. When loading fails, the language falls back to 0 and SetTextLanguage
    // gets "en". SetLanguage(99), for example, ends with language 0 and the tag "en".
    const bool loaded = index == 0 || LoadLanguageFile(index);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_currentLanguage = loaded ? index : 0;
    }
    platform::SetTextLanguage(LanguageTags[static_cast<size_t>(loaded ? index : 0)]);
}

bool CLanguageTable::LoadLanguageFile(int index) {
    std::wstring fileText;
    // Index 6, for example, reads GetAppFolder() + "/languages/German.lng".
    const bool read = index >= 1 && index < kLanguageCount &&
                      ReadTextFile(GetAppFolder() + L"/languages/" +
                                       LanguageNames[static_cast<size_t>(index)] + L".lng",
                                   fileText);
    // A failed read resets the current language at once; lists that were loaded earlier stay.
    if (!read) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_currentLanguage = 0;
        return false;
    }
    // Parsing runs outside the lock; the swap under the lock lets readers see either the old list
    // or the new one, never a mix.
    std::vector<std::wstring> texts = ParseLanguageFile(fileText, m_textIds);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts[static_cast<size_t>(index)].swap(texts);
    return true;
}

void CLanguageTable::SetDefaultTexts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& english = m_texts[0];
    // Every position gets an entry, so texts added later land in place. Ids with no built-in text
    // stay empty until a caption or template name supplies one.
    english.assign(m_textIds.size(), std::wstring());
    for (const BuiltInText& t : kEnglishTexts) {
        // Every id in kEnglishTexts has to stand in kTextIds, or PositionOf's -1 is used as an
        // index here.
        english[static_cast<size_t>(PositionOf(t.id))] = t.text;
    }
}

void CLanguageTable::SetDefaultText(int id, const std::wstring& text) {
    // The position is found before the lock is taken, and an unregistered id is ignored.
    const int position = PositionOf(id);
    if (position < 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& english = m_texts[0];
    // The list only grows, so this also works before SetDefaultTexts has sized it.
    english.resize(std::max(english.size(), m_textIds.size()));
    english[static_cast<size_t>(position)] = text;
}

std::wstring CLanguageTable::GetText(int id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_currentLanguage < 0 || m_currentLanguage >= kLanguageCount) {
        return m_unknownText;
    }
    const int position = PositionOf(id);
    if (position < 0) {
        return m_unknownText;
    }
    std::wstring text = TextAt(m_currentLanguage, position);
    // An empty translation falls back to English. When English is empty too, the result is an
    // empty text rather than m_unknownText.
    return text.empty() ? TextAt(0, position) : text;
}

std::wstring CLanguageTable::GetFormatText(int id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int position = PositionOf(id);
    if (position < 0) {
        // A bad current language needs no separate check here: TextAt gives an empty text for it,
        // and the English text is used.
        return m_unknownText;
    }
    // A translation file could turn "%d" into "%s"; only a translation that
    // asks for the same arguments as the English text is used as a format.
    std::wstring english = TextAt(0, position);
    std::wstring text = TextAt(m_currentLanguage, position);
    // For example, with English "Batch Print: %d images selected", a translation that writes "%s"
    // there is ignored and the English text is returned.
    return !text.empty() && platform::SameConversions(english, text) ? text : english;
}

void CLanguageTable::SetWindowTextById(platform::WindowText& window, int id) {
    const int position = PositionOf(id);
    if (position < 0) {
        return;
    }
    std::wstring english;
    std::wstring translated;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        english = TextAt(0, position);
        translated = TextAt(m_currentLanguage, position);
    }
    // The first window that carries an English text without a built-in one
    // supplies it.
    if (english.empty()) {
        english = window.GetText();
        // The lock is already released here, so SetDefaultText can take it without deadlocking on
        // the non-recursive mutex. An empty caption stores an empty text, and the next window with
        // this id tries again.
        SetDefaultText(id, english);
    }
    // The translation wins, then English. When both are empty, the window keeps its caption.
    if (!translated.empty()) {
        window.SetText(translated);
    } else if (!english.empty()) {
        window.SetText(english);
    }
}

std::vector<std::wstring> ParseLanguageFile(const std::wstring& fileText,
                                            const std::vector<int>& ids) {
    // Where each "dddd=" first stands, anywhere (even inside another line),
    // found in one pass over the text: every "=" with four digits before it.
    constexpr size_t kDigits = 4;
    constexpr size_t kPatternLength = kDigits + 1;
    constexpr int kIdCount = 10000;  // all that four digits write
    const std::wstring_view file = fileText;
    std::vector<size_t> firstPlace(kIdCount, std::wstring::npos);
    // The search starts at kDigits, so `equals - kDigits` never goes below 0. In "7035=<x>" the
    // "=" stands at 4, which makes start 0.
    for (size_t equals = file.find(L'=', kDigits); equals != std::wstring::npos;
         equals = file.find(L'=', equals + 1)) {
        const size_t start = equals - kDigits;
        const std::wstring_view digits = file.substr(start, kDigits);
        if (!std::all_of(digits.begin(), digits.end(), platform::IsDigit)) {
            continue;
        }
        // Four digits always parse to a value from 0 to 9999, which is inside firstPlace. Only the
        // first occurrence of each id is kept.
        size_t& place = firstPlace[static_cast<size_t>(*platform::ParseInt(digits))];
        if (place == std::wstring::npos) {
            place = start;
        }
    }
    std::vector<std::wstring> texts;
    texts.reserve(ids.size());
    for (int id : ids) {
        // An id outside 0-9999 has no four-digit pattern.
        const size_t start =
            id >= 0 && id < kIdCount ? firstPlace[static_cast<size_t>(id)] : std::wstring::npos;
        if (start == std::wstring::npos) {
            // An id the file does not hold gets an empty text, and lookups then fall back to
            // English.
            texts.emplace_back();
            continue;
        }
        // Up to the line end, but no further than the longest text: a file
        // without line ends would otherwise give every id the rest of it.
        const size_t longest = kPatternLength + kLongestLanguageText;
        std::wstring_view line = file.substr(start, longest + 1);
        // Only "\r\n" ends a text, so a lone "\n" stays inside it. With longest = 5 + 1024 = 1029,
        // at most 1024 characters follow the "=".
        line = line.substr(0, std::min(line.find(L"\r\n"), longest));
        std::wstring text(line);
        platform::ReplaceAll(text, L"\\r", L"\r");
        platform::ReplaceAll(text, L"\\t", L"\t");
        platform::ReplaceAll(text, L"\\n", L"\n");
        std::erase(text, L'&');
        text.resize(platform::TrimBlanksRight(text).size());
        // Dropping the five-character "dddd=" leaves the text itself. The pattern has no "&" or
        // blank, so the steps above never shorten it, and a bare "7035=" gives an empty text.
        texts.push_back(text.substr(kPatternLength));
    }
    return texts;
}

// These free functions all forward to the one global table.
void SetDefaultTexts() {
    LanguageTable.SetDefaultTexts();
}

std::wstring GetText(int id) {
    return LanguageTable.GetText(id);
}

std::wstring GetFormatText(int id) {
    return LanguageTable.GetFormatText(id);
}

void SetWindowTextById(platform::WindowText& window, int id) {
    LanguageTable.SetWindowTextById(window, id);
}
