// The settings file "Plakato.cfg", held in memory as one text for the whole
// run. The first query or change loads it; SaveSettings writes it back.
#pragma once

#include <string>
#include <string_view>

// The whole content of the settings file; every line ends in CR LF.
extern std::wstring SettingsText;

// Reads the file on the first call only; a missing file gives an empty text.
void LoadSettings();
// The text of a settings file, line ends made CR LF, as the loaded text.
void SetLoadedSettingsText(std::wstring text);
// Why a save failed, for the user: the file and the system's reason.
struct SettingsSaveProblem {
    std::wstring path;
    std::wstring reason;
};
// Writes the text back through a temporary file. False when it could not be
// written, with the file and the reason in `problem`; the old file is then
// as it was. A settings file that could not be read whole is never
// replaced: the text goes to SettingsNewPath(), and only when the run
// changed it. A settings file that is a symbolic link is written through to
// where it leads.
bool SaveSettings(SettingsSaveProblem* problem = nullptr);
// True when the settings file is there but could not be read whole (see
// ReadWholeTextFile); the user is told, and it is kept as it is. The values
// then come from SettingsNewPath() when that file can be read whole.
bool SettingsFileUnread();
// Where the settings go when the file could not be read: beside it, with
// ".new" added to its name.
std::wstring SettingsNewPath();
// FF FE, the text as UTF-16LE, one NUL. The reason of a failure in `error`.
bool WriteSettingsFile(std::wstring_view path, std::wstring* error = nullptr);
// Where the settings live: the documents folder for an installed program,
// else beside it.
std::wstring GetSettingsPath();

// Entries are "Key = value" lines below a "[Section]" header; section and key
// match without regard to the case of A-Z.
bool GetSettingRaw(std::wstring_view section, std::wstring_view key, std::wstring& value);
void SetSettingRaw(std::wstring_view value, std::wstring_view section, std::wstring_view key);

int GetSettingInt(std::wstring_view section, std::wstring_view key, int defaultValue);
std::wstring GetSettingString(std::wstring_view section, std::wstring_view key,
                              std::wstring_view defaultValue);
void SetSettingInt(std::wstring_view section, std::wstring_view key, int value);
void SetSettingString(std::wstring_view section, std::wstring_view key, std::wstring_view value);

#ifdef PLAKATO_TEST_HOOKS
// Sets the text as if loaded from a file (nullptr: not loaded yet).
void SetSettingsTextForTest(const std::wstring* text);
#endif
