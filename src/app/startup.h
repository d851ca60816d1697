// The steps of start-up and shutdown that need no window: the language, the
// template definitions file and the settings.
#pragma once

#include <array>
#include <string>
#include <vector>

// Primary language identifier of each language, by language number.
extern const std::array<int, 27> LanguageCodes;

// The primary language identifier of a POSIX locale name ("pt_BR.UTF-8"),
// or -1 for a language the program does not know.
int PrimaryLanguageOfLocale(const std::string& locale);

// The user's locale for messages as the C library chooses it: the first entry
// of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG; "" when none is set.
std::string UserMessagesLocale();

// The first language number whose code is `primaryLanguage`, or -1.
int LanguageNumberOfCode(int primaryLanguage);

// "Options"/"Language" when stored, else the user's locale looked up in
// LanguageCodes; without a match the language stays English.
void ChooseLanguage();

// The template definitions files to try, best first.
std::vector<std::wstring> TemplateFileCandidates(bool installed, const std::wstring& documents,
                                                 const std::wstring& appFolder);

// Reads the first candidate that can be read. False when none could.
bool ReadFirstTemplateFile(const std::vector<std::wstring>& candidates);

// Start-up before the main window: the language, the disc-tray table, the
// English texts, the template definitions file and the option values. False
// when no template definitions file could be read; the list is then empty.
bool PrepareRun();

// Shutdown: the option values into the settings text, then the file.
bool SaveOptionValues();
