// The steps of start-up and shutdown that need no window: the language, the
// template definitions file and the settings.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"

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

// Reads the first candidate that can be read. A user copy (every candidate
// but the last) counts only when it yields a template; one that is there but
// does not is noted in `unread` and kept from being written over. False
// when none could be read.
bool ReadFirstTemplateFile(const std::vector<std::wstring>& candidates,
                           std::vector<std::wstring>* unread = nullptr);

// The files of the user that this run could not read and keeps as they are
// (settings, template user copies); their paths.
const std::vector<std::wstring>& UnreadTemplateFiles();

// What to tell the user about files this run could not read, as the message
// box's title and message in the current language; an empty title when
// every file was read.
std::pair<std::wstring, std::wstring> UnreadFilesMessage();
// The same for the given files: the settings file (empty when it was read)
// with the file its changes go to, and the template files.
std::pair<std::wstring, std::wstring> UnreadFilesMessage(
    const std::wstring& settingsPath, const std::wstring& settingsNewPath,
    const std::vector<std::wstring>& templateFiles);

// Start-up before the main window: the language, the disc-tray table, the
// English texts, the template definitions file and the option values. False
// when no template definitions file could be read; the list is then empty.
bool PrepareRun();

// Shutdown: the option values into the settings text, then the file; why
// it failed in `problem`.
bool SaveOptionValues(SettingsSaveProblem* problem = nullptr);

// What to tell the user when the settings could not be saved, as the
// message box's title and message: the file and the reason.
std::pair<std::wstring, std::wstring> SaveFailureMessage(const SettingsSaveProblem& problem);

// Before anything else is read: an update a killed Brisko2 left half done
// in the program's folder is finished or undone. Once per run. While
// Brisko2 still works on the folder its journal is left alone.
void ResolveInterruptedUpdate();
// What to tell the user about it, as the message box's title and message;
// an empty title when there was nothing to resolve.
std::pair<std::wstring, std::wstring> InterruptedUpdateMessage();
