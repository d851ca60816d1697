#include "updater/update_script.h"

#include <optional>

#include "platform/text/format.h"
#include "updater/confine.h"
#include "updater/download.h"
#include "updater/file_ops.h"
#include "updater/folders.h"
#include "updater/replace.h"
#include "updater/script_line.h"
#include "updater/text_file.h"

namespace {

enum class Action { None, Rename, Copy, Delete, Replace };

Action ActionFor(const ScriptLine& line, const UpdaterRun& run) {
    switch (run.mode) {
        case UpdaterMode::Update:
            if (run.callerVersion >= line.number) {
                return Action::None;
            }
            if (line.keyword == L"#rename:") {
                return Action::Rename;
            }
            if (line.keyword == L"#copy:") {
                return Action::Copy;
            }
            if (line.keyword == L"#delete:") {
                return Action::Delete;
            }
            return line.keyword == L"#replace:" ? Action::Replace : Action::None;
        case UpdaterMode::MediaInfo32:
            return line.keyword == L"#mediainfo32:" ? Action::Replace : Action::None;
        case UpdaterMode::MediaInfo64:
            return line.keyword == L"#mediainfo64:" ? Action::Replace : Action::None;
        default:
            return Action::None;
    }
}

// Tells the user about a line that would reach outside the installation.
void RefuseLine(std::wstring_view line, const UpdaterRun& run) {
    run.box->Show(
        platform::Format(L"Skipped a line that reaches outside %s:\n\r%s", run.appFolder, line),
        BoxButtons::Ok, BoxIcon::Exclamation);
}

// Carries out one line; false after Abort.
bool RunLine(std::wstring_view text, const UpdaterRun& run) {
    std::optional<ScriptLine> line = ParseScriptLine(text, run.appFolder);
    if (!line) {
        return true;
    }
    Action action = ActionFor(*line, run);
    if (action == Action::None) {
        return true;
    }

    std::optional<std::string> first;
    std::optional<std::string> second = ConfineLocalPath(run.appFolder, line->second);
    if (action == Action::Replace) {
        if (!IsServerObjectName(line->first) || !second) {
            RefuseLine(text, run);
            return true;
        }
    } else {
        first = ConfineLocalPath(run.appFolder, line->first);
        if (!first || (action != Action::Delete && !second)) {
            RefuseLine(text, run);
            return true;
        }
    }

    // Rename, copy and delete report nothing, whatever their result.
    switch (action) {
        case Action::Rename:
            RenameNoReplace(*first, *second);
            return true;
        case Action::Copy:
            CopyNoReplace(*first, *second);
            return true;
        case Action::Delete:
            DeleteFile(*first);
            return true;
        default:
            return Replace(line->first, *second, run);
    }
}

}  // namespace

bool RunScriptText(const std::wstring& text, const UpdaterRun& run) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) {
            return true;
        }
        if (!RunLine(std::wstring_view(text).substr(start, end - start), run)) {
            return false;
        }
        start = end + 2;
    }
}

void RunUpdateScript(const UpdaterRun& run) {
    const std::wstring local = GetTempFolder() + L"/" + ScriptFileName;
    std::wstring text;
    if (DownloadFile(run.host, run.profile.scriptObject, local) != 200 ||
        !ReadTextFile(local, text)) {
        run.box->Show(L"Unable to download update script. Aborting...", BoxButtons::Ok,
                      BoxIcon::Exclamation);
        return;
    }
    RunScriptText(text, run);
}
