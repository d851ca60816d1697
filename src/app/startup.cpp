/*
 * Prepares a run before any window: it picks the language from the stored setting or the locale,
 * reads the first usable template definitions file into TemplateList, then the option values, and
 * writes them back at shutdown. User files that exist but could not be read are collected in
 * unreadTemplateFiles during PrepareRun and turned into one message by UnreadFilesMessage. The
 * result of ResolveInterruptedUpdate is kept in interruptedUpdate for InterruptedUpdateMessage.
 * Both messages give an empty title when there is nothing to say, so callers can show them
 * unconditionally after PrepareRun.
 */
#include "app/startup.h"

#include <cstdlib>
#include <string_view>

#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "config/settings.h"
#include "platform/files/file_exists.h"
#include "platform/files/update_journal.h"
#include "platform/files/update_lock.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"

// Indexed by language number. The value 22 appears at numbers 10 and 13, and LanguageNumberOfCode
// returns only the first match, so number 13 is never chosen from a locale.
const std::array<int, 27> LanguageCodes = {9,  19, 10, 11, 29, 12, 7,  16, 6,  25, 22, 37, 21, 22,
                                           20, 8,  31, 5,  24, 14, 38, 4,  17, 3,  1,  42, 27};

namespace {

// ISO 639 codes of the locale names and the primary language identifiers the
// table above is written in.
struct LocaleLanguage {
    std::string_view iso;
    int code;
};
// Several names can share a code: "nb", "nn" and "no" all give 20. A code missing from
// LanguageCodes, such as 18 for "ko", still makes ChooseLanguage leave the language unchanged.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"ar", 1},  {"ca", 3},  {"zh", 4},  {"cs", 5},  {"da", 6},  {"de", 7},  {"el", 8},  {"en", 9},
    {"es", 10}, {"fi", 11}, {"fr", 12}, {"hu", 14}, {"it", 16}, {"ja", 17}, {"ko", 18}, {"nl", 19},
    {"nb", 20}, {"nn", 20}, {"no", 20}, {"pl", 21}, {"pt", 22}, {"ro", 24}, {"ru", 25}, {"sk", 27},
    {"sv", 29}, {"tr", 31}, {"et", 37}, {"lv", 38}, {"vi", 42},
};

// An unset variable and one set to an empty string both yield "", and callers treat that as
// absent.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int PrimaryLanguageOfLocale(const std::string& locale) {
    std::string_view language = locale;
    // Only the part before the first '_', '.' or '@' is compared, so "pt_BR.UTF-8" gives "pt" and
    // then 22. With none of those characters the whole name counts, so "C" and "" match no entry
    // and give -1.
    language = language.substr(0, language.find_first_of("_.@"));
    for (const LocaleLanguage& entry : kLocaleLanguages) {
        if (entry.iso == language) {
            return entry.code;
        }
    }
    return -1;
}

std::string UserMessagesLocale() {
    // LANGUAGE counts only with a real locale, as the C library treats it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = EnvironmentValue(name);
        if (value.empty()) {
            continue;
        }
        // The first variable that is set decides. With LANG=de_DE.UTF-8 and LANGUAGE=fr:en the
        // result is "fr". With LANG=C, or with LANGUAGE=":en" whose first entry is empty, the
        // result is the variable's own value.
        std::string list = EnvironmentValue("LANGUAGE");
        if (!list.empty() && value != "C" && value != "POSIX") {
            std::string first = list.substr(0, list.find(':'));
            if (!first.empty()) {
                return first;
            }
        }
        return value;
    }
    return "";
}

int LanguageNumberOfCode(int primaryLanguage) {
    for (size_t number = 0; number < LanguageCodes.size(); ++number) {
        if (LanguageCodes[number] == primaryLanguage) {
            return static_cast<int>(number);
        }
    }
    return -1;
}

void ChooseLanguage() {
    int language = GetSettingInt(L"Options", L"Language", -1);
    // A stored -1 counts the same as no stored choice.
    if (language == -1) {
        language = LanguageNumberOfCode(PrimaryLanguageOfLocale(UserMessagesLocale()));
        if (language == -1) {
            return;
        }
    }
    LanguageTable.SetLanguage(language);
}

std::vector<std::wstring> TemplateFileCandidates(bool installed, const std::wstring& documents,
                                                 const std::wstring& appFolder) {
    std::vector<std::wstring> candidates;
    // The user copy in the documents folder is tried only for an installed program; otherwise the
    // list holds two paths, and Defaults.dat stays last either way.
    if (installed) {
        candidates.push_back(documents + L"/Plakato/Plakato.dat");
    }
    candidates.push_back(appFolder + L"/Plakato.dat");
    candidates.push_back(appFolder + L"/Defaults.dat");
    return candidates;
}

bool ReadFirstTemplateFile(const std::vector<std::wstring>& candidates,
                           std::vector<std::wstring>* unread) {
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::wstring& path = candidates[i];
        // The last candidate is read straight into TemplateList, and its result is returned as is,
        // whether or not it yields a template. An empty list returns false without reading
        // anything.
        if (i + 1 == candidates.size()) {
            return ReadTemplateFile(path);
        }
        // A user copy that yields no template would leave the program
        // without any: read it beside the list, and take it only when it does.
        CTemplateList trial = TemplateList;
        if (ReadTemplateFile(path, trial) &&
            trial.m_templates.size() > TemplateList.m_templates.size()) {
            TemplateList = std::move(trial);
            return true;
        }
        // A missing candidate is passed over silently. Only one that exists but added no templates
        // is reported, and if it is the user's template file it is also kept from being written
        // over.
        if (FileExists(path)) {
            if (unread) {
                unread->push_back(path);
            }
            if (path == UserTemplateFilePath()) {
                KeepUnreadUserTemplateFile(true);
            }
        }
    }
    return false;
}

namespace {

std::vector<std::wstring> unreadTemplateFiles;

// The box about files this run could not read.
constexpr int kUnreadFilesTitle = 4015;
constexpr int kUnreadSettingsText = 4016;
constexpr int kSettingsSavedToText = 4017;
constexpr int kUnreadTemplatesText = 4018;
constexpr int kShippedTemplatesText = 4019;

}  // namespace

const std::vector<std::wstring>& UnreadTemplateFiles() {
    return unreadTemplateFiles;
}

std::pair<std::wstring, std::wstring> UnreadFilesMessage(
    const std::wstring& settingsPath, const std::wstring& settingsNewPath,
    const std::vector<std::wstring>& templateFiles) {
    std::wstring message;
    if (!settingsPath.empty()) {
        message += platform::Format(GetFormatText(kUnreadSettingsText), settingsPath) + L"\n" +
                   platform::Format(GetFormatText(kSettingsSavedToText), settingsNewPath) + L"\n";
    }
    for (const std::wstring& path : templateFiles) {
        message += platform::Format(GetFormatText(kUnreadTemplatesText), path) + L"\n" +
                   ::GetText(kShippedTemplatesText) + L"\n";
    }
    // With no unread settings and no unread templates the result is the empty pair, whose empty
    // title makes ShowBox show nothing.
    if (message.empty()) {
        return {};
    }
    return {::GetText(kUnreadFilesTitle), message};
}

std::pair<std::wstring, std::wstring> UnreadFilesMessage() {
    return UnreadFilesMessage(SettingsFileUnread() ? GetSettingsPath() : L"", SettingsNewPath(),
                              unreadTemplateFiles);
}

bool PrepareRun() {
    // Cleared first so that a repeated call reports only this run's files.
    unreadTemplateFiles.clear();
    KeepUnreadUserTemplateFile(false);
    ChooseLanguage();
    FillDiscTrayTable();
    SetDefaultTexts();
    // The documents folder is made on first use: only ask for it when it counts.
    const bool installed = IsInstalled();
    const bool read = ReadFirstTemplateFile(
        TemplateFileCandidates(installed, installed ? GetDocumentsFolder() : L"", GetAppFolder()),
        &unreadTemplateFiles);
    ReadOptionValues();
    return read;
}

bool SaveOptionValues(SettingsSaveProblem* problem) {
    WriteOptionValues();
    return SaveSettings(problem);
}

std::pair<std::wstring, std::wstring> SaveFailureMessage(const SettingsSaveProblem& problem) {
    return {::GetText(4010), problem.path + L"\n" + problem.reason};
}

namespace {

// Stays Nothing when ResolveInterruptedUpdate was never called, so InterruptedUpdateMessage then
// returns an empty pair.
platform::UpdateRecovery interruptedUpdate = platform::UpdateRecovery::Nothing;

}  // namespace

void ResolveInterruptedUpdate() {
    interruptedUpdate =
        platform::RecoverInterruptedUpdateUnlessBusy(platform::ToUtf8(GetAppFolder()));
}

std::pair<std::wstring, std::wstring> InterruptedUpdateMessage() {
    switch (interruptedUpdate) {
        case platform::UpdateRecovery::Nothing:
            break;
        case platform::UpdateRecovery::Finished:
            return {::GetText(4011), L""};
        case platform::UpdateRecovery::Undone:
            return {::GetText(4012), L""};
        case platform::UpdateRecovery::Failed:
            // Only a failed recovery carries a message, and that message is the program's folder.
            return {::GetText(4013), GetAppFolder()};
    }
    return {};
}
