/*
 * Downloads the update script into a private temporary folder and walks it line by line. Each line
 * is parsed, matched to an action for the run's mode, confined to the installation and staged in a
 * StagedUpdate; replacements are downloaded during the walk. Afterwards, refused lines are
 * reported in one box. On Abort the staged update is discarded; otherwise it is committed as a
 * whole, and any problem is shown in a box.
 */
#include "updater/update_script.h"

#include <unistd.h>

#include <optional>

#include "platform/files/update_journal.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "updater/confine.h"
#include "updater/download.h"
#include "updater/folders.h"
#include "updater/real_script_files.h"
#include "updater/script_line.h"
#include "updater/staged_update.h"
#include "updater/termination.h"
#include "updater/text_file.h"

namespace {

enum class Action { None, Rename, Copy, Delete, Replace };

// In update mode a line applies only when the caller is older than the line's number. For example,
// with the default 999 a caller at 300 runs the line, while a line marked 301 is skipped for a
// caller at 301. The two media-info modes ignore numbers and turn only their own keyword into a
// replacement.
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

// True for a name that is a program of the installation.
bool IsProgramName(const std::string& path, const UpdaterRun& run) {
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so a bare name is taken whole.
    const std::string name = path.substr(path.rfind('/') + 1);
    // Either the profile's executable or the updater's own name counts; the result becomes Stage's
    // third argument.
    return name == platform::ToUtf8(run.profile.executable) || name == "Brisko2";
}

class ScriptWalk {
  public:
    ScriptWalk(const UpdaterRun& run, ScriptFiles& files)
        : run_(run), files_(files), update_(files) {}

    ScriptOutcome Run(const std::wstring& text) {
        bool aborted = false;
        size_t start = 0;
        // Only text up to the last CR LF is walked, so a final line without CR LF is never
        // planned. The walk stops after the first line that returns false.
        for (size_t end; !aborted && (end = text.find(L"\r\n", start)) != std::wstring::npos;
             start = end + 2) {
            aborted = !Line(std::wstring_view(text).substr(start, end - start));
        }
        ShowRefusedLines();
        if (aborted) {
            // After Abort the installation stays untouched: staged files and made folders are
            // removed.
            update_.Discard();
            return ScriptOutcome::Aborted;
        }
        std::wstring problem;
        if (!update_.Commit(problem)) {
            // Asked to end: the commit undid itself, the signal ends the run.
            CommitRunning::EndIfTerminationRequested();
            // A problem text that ends in platform::kUndoUnfinished gets no note that the update
            // was undone; every other problem gets one, after a line break written as \n\r.
            if (!problem.ends_with(platform::kUndoUnfinished)) {
                problem += L"\n\rThe update was undone.";
            }
            run_.box->Show(problem, BoxButtons::Ok, BoxIcon::Exclamation);
            return ScriptOutcome::Undone;
        }
        // In place, though not all of it may be on the disk yet.
        if (!problem.empty()) {
            run_.box->Show(problem, BoxButtons::Ok, BoxIcon::Exclamation);
        }
        return ScriptOutcome::Applied;
    }

  private:
    // Plans one line; false after Abort.
    bool Line(std::wstring_view text) {
        std::optional<ScriptLine> line = ParseScriptLine(text, run_.appFolder);
        if (!line) {
            return true;
        }
        const Action action = ActionFor(*line, run_);
        if (action == Action::None) {
            return true;
        }
        // An empty argument names nothing: the line does nothing.
        const bool needsSecond = action != Action::Delete;
        if (line->first.empty() || (needsSecond && line->second.empty())) {
            return true;
        }
        // Delete needs no second argument; for the other actions, a second argument that fails
        // confinement becomes nullopt.
        const std::optional<std::string> second =
            needsSecond ? files_.Confine(line->second) : std::nullopt;
        if (action == Action::Replace) {
            // A replacement's first argument names a server object, not a local path, so it is
            // checked by IsServerObjectName instead of being confined.
            if (!IsServerObjectName(line->first) || !second) {
                Refuse(text);
                return true;
            }
            return Replace(line->first, *second);
        }
        const std::optional<std::string> first = files_.Confine(line->first);
        // An argument rejected by confinement refuses the whole line; the line is counted and
        // skipped, and the walk goes on.
        if (!first || (needsSecond && !second)) {
            Refuse(text);
            return true;
        }
        switch (action) {
            case Action::Rename:
                update_.AddRename(*first, *second);
                break;
            case Action::Copy:
                update_.AddCopy(*first, *second);
                break;
            default:
                update_.AddDelete(*first);
                break;
        }
        return true;
    }

    // Downloads the replacement beside its target; false after Abort.
    bool Replace(const std::wstring& source, const std::string& target) {
        const size_t slash = target.rfind('/');
        // A target with no slash, or with its only slash at position 0, would give no folder name,
        // so it makes no folder.
        if (slash != std::string::npos && slash > 0) {
            // One level only, as the script expects.
            const std::string folder = target.substr(0, slash);
            // Only a folder for which MakeFolder returns true is recorded, to be removed on
            // discard.
            if (files_.MakeFolder(folder)) {
                update_.AddMadeFolder(folder);
            }
        }
        for (;;) {
            std::string staged;
            std::wstring problem;
            if (files_.Stage(source, target, IsProgramName(target, run_), staged, problem)) {
                update_.AddReplace(staged, target);
                return true;
            }
            // Retry stages the file again. Abort ends the walk, which then discards everything.
            // Ignore, or any other answer, skips this line but keeps the walk going.
            switch (run_.box->Show(problem, BoxButtons::AbortRetryIgnore, BoxIcon::Information)) {
                case BoxAnswer::Abort:
                    return false;
                case BoxAnswer::Retry:
                    continue;
                default:
                    return true;
            }
        }
    }

    void Refuse(std::wstring_view line) {
        // Only the first refused line's text is kept; later ones only raise the count.
        if (refused_++ == 0) {
            firstRefused_ = line;
        }
    }

    // One box for all of them: a hostile script cannot bury the user in boxes.
    void ShowRefusedLines() {
        if (refused_ == 0) {
            return;
        }
        // Example: three refused lines show the first line followed by "and 2 more such lines".
        std::wstring text = platform::Format(L"Skipped a line that reaches outside %s:\n\r%s",
                                             run_.appFolder, firstRefused_);
        if (refused_ > 1) {
            text += platform::Format(L"\n\rand %d more such lines", refused_ - 1);
        }
        run_.box->Show(text, BoxButtons::Ok, BoxIcon::Exclamation);
    }

    const UpdaterRun& run_;
    ScriptFiles& files_;
    StagedUpdate update_;
    int refused_ = 0;
    std::wstring firstRefused_;
};

}  // namespace

ScriptOutcome RunScriptText(const std::wstring& text, const UpdaterRun& run, ScriptFiles& files) {
    return ScriptWalk(run, files).Run(text);
}

ScriptOutcome RunScriptText(const std::wstring& text, const UpdaterRun& run) {
    RealScriptFiles files(run);
    return RunScriptText(text, run, files);
}

void RunUpdateScript(const UpdaterRun& run) {
    // A folder of our own: nobody else can put a file or a link at the
    // script's name, and the copy goes with the folder.
    const std::string folder = MakePrivateTempFolder();
    std::wstring text;
    bool read = false;
    if (!folder.empty()) {
        const std::wstring local = platform::FromUtf8(folder) + L"/" + ScriptFileName;
        // The download is capped at MaxTextFileBytes, the same limit ReadTextFile enforces, and
        // the file is read only after an HTTP 200.
        read = DownloadFile(run.host, run.profile.scriptObject, local, MaxTextFileBytes,
                            DownloadDeadlineMs(true)) == 200 &&
               ReadTextFile(local, text);
        // The file and folder are removed whether or not the download or the read worked, before
        // any line runs.
        unlink(platform::ToUtf8(local).c_str());
        rmdir(folder.c_str());
    }
    if (!read) {
        run.box->Show(L"Unable to download update script. Aborting...", BoxButtons::Ok,
                      BoxIcon::Exclamation);
        return;
    }
    RunScriptText(text, run);
}
