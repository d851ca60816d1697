// An update script of any bytes walked against a file system in memory:
// whatever the lines, the boxes' answers and the downloads' results, an
// update that does not apply leaves every file as it was, and none leaves a
// private file behind.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text/codecs.h"
#include "updater/script_files.h"
#include "updater/scripted_message_box.h"
#include "updater/update_script.h"

namespace {

// Confine maps every accepted path under this folder. `sizeof kApp` is 5 because it counts the
// terminating NUL, so substr(sizeof kApp) drops the whole "/app/" prefix.
constexpr char kApp[] = "/app";
// Marks the staged names that Stage makes. Confine refuses any path holding it, and HasPrivateFile
// looks for it after a run.
constexpr char kPrivate = '\x01';

// A file system in memory for the script walker. Stage and Commit fail now and then as the outcome
// bytes decide, and Commit undoes all its steps when one fails, so the fuzzer can check that a
// failed update leaves files and folders unchanged.
class MemoryFiles : public ScriptFiles {
  public:
    // The string_view refers to the input bytes without owning them, so they must outlive the
    // object; they do within one fuzzer call.
    MemoryFiles(std::string_view outcomes) : outcomes_(outcomes) {}

    // The starting tree. After the run, the fuzzer compares these two members with a copy taken
    // before it.
    std::map<std::string, std::string> files = {
        {"/app/Plakato", "program"}, {"/app/a", "a"}, {"/app/b", "b"}, {"/app/sub/c", "c"}};
    std::set<std::string> folders = {"/app", "/app/sub"};

    // Turns a script path into a normalized path under /app, or nothing. "/app/sub/../a" keeps
    // "sub/../a": the segments give [sub], .. pops it, then [a], so the result is "/app/a".
    // "x/./y" becomes "/app/x/y". "/etc/x", "/app", ".." and "a/.." are refused.
    std::optional<std::string> Confine(std::wstring_view path) override {
        std::string text = platform::ToUtf8(path);
        // The file system's own private names hold a character no script
        // path may, so that the script cannot make one.
        if (text.empty() || text.find('\0') != std::string::npos ||
            text.find(kPrivate) != std::string::npos) {
            return std::nullopt;
        }
        if (text.starts_with(std::string(kApp) + "/")) {
            text = text.substr(sizeof kApp);
        } else if (text[0] == '/') {
            return std::nullopt;
        }
        std::vector<std::string> kept;
        size_t start = 0;
        // Using `<=` lets the segment after the last slash be read. An empty segment, from a
        // trailing or doubled slash, is skipped like ".".
        while (start <= text.size()) {
            size_t end = text.find('/', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string segment = text.substr(start, end - start);
            // A .. that would climb above /app refuses the whole path rather than stopping at the
            // top.
            if (segment == "..") {
                if (kept.empty()) {
                    return std::nullopt;
                }
                kept.pop_back();
            } else if (!segment.empty() && segment != ".") {
                kept.push_back(segment);
            }
            start = end + 1;
        }
        if (kept.empty()) {
            return std::nullopt;
        }
        std::string result = kApp;
        for (const std::string& segment : kept) {
            result += "/" + segment;
        }
        return result;
    }
    // Fails when a file already has the name or the parent is not a folder. insert's second is
    // false for a folder that is already there, so that case also reports failure.
    bool MakeFolder(const std::string& folder) override {
        if (files.contains(folder) || !folders.contains(Parent(folder))) {
            return false;
        }
        return folders.insert(folder).second;
    }
    // Keeps the folder while any file path lies below it; only file paths are looked at.
    void RemoveFolder(const std::string& folder) override {
        for (const auto& [path, bytes] : files) {
            if (path.starts_with(folder + "/")) {
                return;
            }
        }
        folders.erase(folder);
    }
    // Fails when the target names a folder or its parent folder is missing, and also for each
    // outcome byte that is a multiple of 4. The staged file holds the object name in UTF-8, and
    // serial_ keeps each staged name distinct.
    bool Stage(const std::wstring& object, const std::string& target, bool, std::string& staged,
               std::wstring& problem) override {
        if (folders.contains(target) || !folders.contains(Parent(target)) || Next() % 4 == 0) {
            problem = L"no";
            return false;
        }
        staged = Parent(target) + "/.Brisko2-staged-" + kPrivate + std::to_string(serial_++);
        files[staged] = platform::ToUtf8(object);
        return true;
    }
    // All or nothing, with the journal's rules: a rename, copy or delete
    // without its file (or with its target there) is passed over, and the
    // way forward fails now and then.
    bool Commit(std::vector<platform::UpdateStep> steps, std::wstring& problem) override {
        using Kind = platform::UpdateStep::Kind;
        // Snapshots taken so the rollback below can restore everything.
        const auto savedFiles = files;
        const auto savedFolders = folders;
        bool ok = true;
        for (const platform::UpdateStep& step : steps) {
            if (!ok) {
                break;
            }
            switch (step.kind) {
                // A Folder step changes nothing going forward; on rollback its folder is removed
                // below.
                case Kind::Folder:
                    break;
                case Kind::Replace:
                case Kind::Swap:
                    // Moves the staged file over the target. Fails when the source is missing, the
                    // target is a folder, the target's parent is missing, or the outcome byte is a
                    // multiple of 8.
                    ok = files.contains(step.first) && !folders.contains(step.second) &&
                         folders.contains(Parent(step.second)) && Next() % 8 != 0;
                    if (ok) {
                        files[step.second] = files[step.first];
                        files.erase(step.first);
                    }
                    break;
                case Kind::Delete:
                    // A missing file is passed over. A present one is erased even when the outcome
                    // reports failure, because the rollback restores it.
                    if (files.contains(step.first)) {
                        ok = Next() % 8 != 0;
                        files.erase(step.first);
                    }
                    break;
                case Kind::Rename:
                case Kind::Copy:
                    // Passed over unless the source exists, nothing has the target's name and the
                    // target's parent is a folder. A failing outcome still writes the target
                    // before the rollback.
                    if (files.contains(step.first) && !Exists(step.second) &&
                        folders.contains(Parent(step.second))) {
                        ok = Next() % 8 != 0;
                        files[step.second] = files[step.first];
                        if (step.kind == Kind::Rename) {
                            files.erase(step.first);
                        }
                    }
                    break;
            }
        }
        if (ok) {
            return true;
        }
        // Restoring the snapshot also brings back the staged files, since Stage added them before
        // Commit; they are erased next.
        files = savedFiles;
        folders = savedFolders;
        // The staged files go first: a made folder goes only when empty.
        for (const platform::UpdateStep& step : steps) {
            if (step.kind == Kind::Replace) {
                files.erase(step.first);
            }
        }
        // Folders from Folder steps are removed in reverse step order, each only if no file
        // remains below it.
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            if (step->kind == Kind::Folder) {
                RemoveFolder(step->first);
            }
        }
        problem = L"no";
        return false;
    }
    // True only when a file of that exact path was there; folders are never removed this way.
    bool Remove(const std::string& path) override { return files.erase(path) == 1; }

  private:
    bool Exists(const std::string& path) const {
        return files.contains(path) || folders.contains(path);
    }
    // Everything before the last slash: "/app/sub/c" gives "/app/sub". A path without a slash
    // gives itself back, since substr with npos takes the whole string.
    static std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }
    // Each call takes the next outcome byte and wraps round at the end. With no outcome bytes it
    // returns 1, which passes both the %4 and %8 tests, so every operation succeeds.
    unsigned char Next() {
        if (outcomes_.empty()) {
            return 1;
        }
        const unsigned char c =
            static_cast<unsigned char>(outcomes_[position_++ % outcomes_.size()]);
        return c;
    }

    std::string_view outcomes_;
    size_t position_ = 0;
    int serial_ = 0;
};

// A path holding kPrivate can only be a staged file, because Confine refuses such names from the
// script.
bool HasPrivateFile(const MemoryFiles& files) {
    for (const auto& [path, bytes] : files.files) {
        if (path.find(kPrivate) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Input: a line of outcomes (the downloads' and file operations' results,
// then the boxes' answers), LF, the script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only the first LF splits the input; later ones belong to the script. An input without an LF
    // is all script, with no outcomes.
    const size_t newline = input.find('\n');
    const std::string_view outcomes =
        newline == std::string_view::npos ? "" : input.substr(0, newline);
    const std::string_view script =
        newline == std::string_view::npos ? input : input.substr(newline + 1);

    std::vector<BoxAnswer> answers;
    // The same outcome bytes answer the boxes, one answer per byte in order. Where char is signed,
    // a byte above 0x7F gives a negative remainder and so Ignore.
    for (char c : outcomes) {
        answers.push_back(c % 3 == 0   ? BoxAnswer::Abort
                          : c % 3 == 1 ? BoxAnswer::Retry
                                       : BoxAnswer::Ignore);
    }
    ScriptedMessageBox box(answers);
    MemoryFiles files(outcomes);
    // A copy of the starting tree, taken before any operation, for the comparison after the run.
    const MemoryFiles before = files;
    UpdaterRun run;
    run.profile = PlakatoProfile();
    run.appFolder = L"/app";
    run.host = L"updates.plakato.example";
    // The first outcome byte also picks the mode, so both modes get walked.
    run.mode =
        outcomes.empty() || outcomes[0] % 3 != 0 ? UpdaterMode::Update : UpdaterMode::MediaInfo64;
    run.callerVersion = 300;
    run.box = &box;

    const ScriptOutcome outcome = RunScriptText(platform::DecodeLatin1(script), run, files);
    // Checked whatever the outcome: no run, applied or not, may leave a staged file behind.
    if (HasPrivateFile(files)) {
        __builtin_trap();
    }
    // Only an applied update may change the tree.
    if (outcome != ScriptOutcome::Applied &&
        (files.files != before.files || files.folders != before.folders)) {
        __builtin_trap();
    }
    return 0;
}
