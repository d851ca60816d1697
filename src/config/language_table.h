// The texts of the user interface by four-digit text id, in 27 languages,
// with English as fall-back. English texts are built in or come from window
// captions; the others from one translation file per language in the
// "languages" folder beside the program.
#pragma once

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text/window_text.h"

constexpr int kLanguageCount = 27;

// By language number: the English name (also the translation file's stem),
// the name in the language itself, and the flag picture's resource name.
extern const std::array<const wchar_t*, kLanguageCount> LanguageNames;
extern const std::array<const wchar_t*, kLanguageCount> LanguageNativeNames;
extern const std::array<const wchar_t*, kLanguageCount> LanguageFlagImages;
// By language number: the language's tag, for drawing its script.
extern const std::array<const char*, kLanguageCount> LanguageTags;

class CLanguageTable {
  public:
    CLanguageTable();

    // Chooses a language and reads its translation file; English when the
    // file cannot be read or the index is not a language.
    void SetLanguage(int index);
    bool LoadLanguageFile(int index);
    void SetDefaultText(int id, const std::wstring& text);
    // Safe from any thread; answers a copy.
    std::wstring GetText(int id) const;
    // For a text used as a format: a translation whose conversions differ
    // from the English text's is not used.
    std::wstring GetFormatText(int id) const;
    void SetWindowTextById(platform::WindowText& window, int id);
    // Installs the built-in English texts (start-up, once).
    void SetDefaultTexts();
    int CurrentLanguage() const;

    // Read freely on the user-interface thread; changed only through the
    // functions above, which hold m_mutex while they change anything, so
    // that GetText on the update-check thread always sees whole lists.
    int m_currentLanguage = 0;
    const std::wstring m_unknownText = L"???";
    std::array<std::vector<std::wstring>, kLanguageCount> m_texts;
    std::vector<int> m_textIds;

  private:
    // First position of `id` in m_textIds, or -1.
    int PositionOf(int id) const;
    std::wstring TextAt(int language, int position) const;

    mutable std::mutex m_mutex;
};

extern CLanguageTable LanguageTable;

// The most characters after "dddd=" that a translation file's text is
// taken with; the shipped ones are far shorter.
constexpr size_t kLongestLanguageText = 1024;

// The texts of a translation file, one per position of `ids`: the first
// "dddd=" of each id anywhere in the file text, up to its line end (at most
// kLongestLanguageText characters after the "="), with \r, \t and \n
// unescaped, every "&" dropped and blanks at the end trimmed. Linear in the
// file's length.
std::vector<std::wstring> ParseLanguageFile(const std::wstring& fileText,
                                            const std::vector<int>& ids);

// The program-wide table's operations under their usual names.
void SetDefaultTexts();
std::wstring GetText(int id);
std::wstring GetFormatText(int id);
void SetWindowTextById(platform::WindowText& window, int id);
