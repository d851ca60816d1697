#include "platform/files/update_journal.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/atomic_file.h"
#include "platform/files/copy_file.h"
#include "platform/files/test_stop.h"
#include "platform/text/codecs.h"

namespace platform {

namespace {

std::wstring SystemText(int error) {
    char buffer[256];
    return FromUtf8(strerror_r(error, buffer, sizeof buffer));
}

std::wstring Problem(const wchar_t* what, const std::string& path, int error) {
    return std::wstring(what) + L" " + FromUtf8(path) + L": " + SystemText(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

enum class State { Missing, File, Folder, Unknown };

// Test builds: PLAKATO_TEST_FAIL_PATH names a file (relative to the
// installation) whose every change fails.
bool FailsForTest(const std::string& relative) {
    return FailsHereForTest("PLAKATO_TEST_FAIL_PATH", relative);
}

// Test builds: PLAKATO_TEST_FAIL_UNDO_AT=N makes the N-th change of an undo
// in this process fail.
bool UndoFailsForTest(int call) {
    return FailsHereForTest("PLAKATO_TEST_FAIL_UNDO_AT", std::to_string(call));
}

State StateOf(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unknown;
    }
    return S_ISDIR(st.st_mode) ? State::Folder : State::File;
}

bool Exists(const std::string& path) {
    return StateOf(path) != State::Missing;
}

std::optional<std::string> RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) {
        return std::nullopt;
    }
    return std::string(resolved);
}

bool IsSameOrBelow(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.starts_with(folder) && (folder.ends_with('/') || path[folder.size()] == '/'));
}

bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = !CallFailsForTest("fsync") && fsync(fd) == 0;
    const int error = errno;
    if (close(fd) != 0) {
        return false;
    }
    errno = error;
    return synced;
}

}  // namespace

UpdateCommit::UpdateCommit(std::string folder, std::vector<UpdateStep> steps)
    : folder_(std::move(folder)),
      journal_(folder_ + "/" + kUpdateJournalName),
      steps_(std::move(steps)),
      progress_(steps_.size()) {}

void UpdateCommit::Changed() {
    within_.clear();
    ++changes_;
    StopHereForTest(("commit-" + std::to_string(changes_)).c_str());
}

bool UpdateCommit::WriteJournal(std::wstring& problem) {
    AtomicFileOptions options;
    options.mode = 0644;
    options.keepMode = false;
    options.noReplace = true;
    // The journal's name must be on the disk before the first change.
    options.syncFolder = true;
    AtomicFile file(FromUtf8(journal_), options);
    const bool written = file.Write(JournalText(folder_, steps_)) && file.Commit();
    journalPlaced_ = file.InPlace();
    if (!written) {
        problem = L"Unable to write " + FromUtf8(journal_) + L": " + file.Error();
    }
    return written;
}

void UpdateCommit::JudgeOldJournal() {
    // Version 1 marked no beginning of a replacement: the files tell how far
    // it got. A target whose staged file is gone but that has no old file
    // beside it may be new, may never have been touched, or may be the old
    // file an undo of that release gave back, marked done or not: it is
    // kept, which costs at most a stray new file.
    for (size_t index = 0; index < steps_.size(); ++index) {
        const UpdateStep& step = steps_[index];
        StepProgress& progress = progress_[index];
        const bool replace = step.kind == UpdateStep::Kind::Replace;
        if (!replace && step.kind != UpdateStep::Kind::Swap) {
            continue;
        }
        if (progress.mark == Mark::None &&
            (Exists(step.aside) || (!replace && !Exists(step.first)))) {
            progress.mark = Mark::Begun;
        }
        progress.createsTarget = false;
    }
}

bool UpdateCommit::RewriteJournal() {
    AtomicFileOptions options;
    options.mode = 0644;
    options.keepMode = false;
    return WriteFileAtomically(
        FromUtf8(journal_), JournalText(folder_, steps_, &progress_, committed_), options, nullptr);
}

bool UpdateCommit::AppendMark(const std::string& line, bool* synced) {
    const int fd = open(journal_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const off_t before = lseek(fd, 0, SEEK_END);
    const std::string text = line + "\n";
    bool written =
        before >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!written && before >= 0) {
        // A part of a line would run into the next mark.
        (void)ftruncate(fd, before);
    }
    const bool flushed = written && (!synced || (!CallFailsForTest("fsync") && fsync(fd) == 0));
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (synced) {
        *synced = written && flushed;
    }
    // What went wrong first, for the problem.
    errno = error;
    return written;
}

bool UpdateCommit::Within(const std::string& path) const {
    // Paths share their folders: each folder is judged once until the
    // next change.
    const std::string folder = FolderOf(path);
    if (const auto known = within_.find(folder); known != within_.end()) {
        return known->second;
    }
    const std::optional<std::string> root = RealPath(folder_);
    bool inside = false;
    // The nearest folder on the way that exists decides; below it nothing
    // can lead anywhere yet.
    for (std::string way = folder; root && way.size() > 1; way = FolderOf(way)) {
        struct stat st;
        if (lstat(way.c_str(), &st) == 0) {
            const std::optional<std::string> real = RealPath(way);
            inside = real && IsSameOrBelow(*real, *root);
            break;
        }
        if (errno != ENOENT) {
            break;
        }
    }
    within_[folder] = inside;
    return inside;
}

bool UpdateCommit::StaysWithin() const {
    for (size_t index = 0; index < steps_.size(); ++index) {
        if (progress_[index].mark == Mark::Skipped) {
            continue;
        }
        const UpdateStep& step = steps_[index];
        for (const std::string* path : {&step.first, &step.second, &step.aside}) {
            if (!path->empty() && !Within(*path)) {
                return false;
            }
        }
    }
    return true;
}

bool UpdateCommit::Forward(size_t index, std::wstring& problem) {
    const UpdateStep& step = steps_[index];
    StepProgress& progress = progress_[index];
    const std::string number = std::to_string(index);
    // The page cache keeps a mark against a kill. A beginning goes to the
    // disk too, as an undo after a crash trusts it: without it, a target
    // whose staged file is gone would be taken for one never replaced. A
    // skip changes nothing an undo would judge differently.
    auto mark = [&](Mark to, const std::string& word) {
        progress.mark = to;
        bool synced = false;
        if (!AppendMark(word + " " + number, to == Mark::Begun ? &synced : nullptr) ||
            (to == Mark::Begun && !synced)) {
            problem = Problem(L"Unable to write", journal_, errno);
            return false;
        }
        if (to != Mark::Skipped) {
            Changed();
        }
        return true;
    };
    auto skip = [&] { return mark(Mark::Skipped, "skip"); };
    auto done = [&] { return mark(Mark::Done, "done"); };
    auto begin = [&](bool createsTarget) {
        progress.createsTarget = createsTarget;
        return mark(Mark::Begun, createsTarget ? "new" : "begin");
    };
    const std::string firstRelative = step.first.substr(folder_.size() + 1);

    // A step before this one may have turned the way into a link that leads
    // out of the folder: then this step is passed over.
    auto inside = [&](const std::string& path) { return RealPath(FolderOf(path)) && Within(path); };

    switch (step.kind) {
        case UpdateStep::Kind::Folder:
            progress.mark = Mark::Done;
            return true;

        case UpdateStep::Kind::Replace:
        case UpdateStep::Kind::Swap: {
            const std::string targetRelative = step.second.substr(folder_.size() + 1);
            if (!inside(step.second)) {
                return skip();
            }
            const State target = StateOf(step.second);
            if (target == State::Folder || target == State::Unknown ||
                FailsForTest(targetRelative)) {
                problem = Problem(L"Unable to replace", step.second,
                                  target == State::Folder ? EISDIR : errno);
                return false;
            }
            if (StateOf(step.first) != State::File) {
                problem = Problem(L"Unable to replace", step.second, ENOENT);
                return false;
            }
            if (!begin(target == State::Missing)) {
                return false;
            }
            if (target == State::File) {
                // A second name costs nothing; a file system without them
                // gets a copy.
                if ((CallFailsForTest("link") ||
                     link(step.second.c_str(), step.aside.c_str()) != 0) &&
                    !CopyFileNoReplace(step.second, step.aside)) {
                    problem = Problem(L"Unable to keep a copy of", step.second, errno);
                    return false;
                }
                Changed();
            }
            if (CallFailsForTest("rename") ||
                rename(step.first.c_str(), step.second.c_str()) != 0) {
                problem = Problem(L"Unable to replace", step.second, errno);
                return false;
            }
            Changed();
            return done();
        }

        case UpdateStep::Kind::Delete: {
            if (!inside(step.first)) {
                return skip();
            }
            const State state = StateOf(step.first);
            if (state == State::Missing || state == State::Folder) {
                return skip();
            }
            if (state == State::Unknown || FailsForTest(firstRelative) ||
                CallFailsForTest("renameat2") ||
                renameat2(AT_FDCWD, step.first.c_str(), AT_FDCWD, step.aside.c_str(),
                          RENAME_NOREPLACE) != 0) {
                if (errno == ENOENT) {
                    return skip();
                }
                problem = Problem(L"Unable to delete", step.first, errno);
                return false;
            }
            Changed();
            return done();
        }

        case UpdateStep::Kind::Rename:
        case UpdateStep::Kind::Copy: {
            const bool renaming = step.kind == UpdateStep::Kind::Rename;
            const wchar_t* what = renaming ? L"Unable to rename" : L"Unable to copy";
            if (!inside(step.first) || !inside(step.second)) {
                return skip();
            }
            const State from = StateOf(step.first);
            const State to = StateOf(step.second);
            if (from == State::Unknown || to == State::Unknown) {
                problem = Problem(what, step.first, errno);
                return false;
            }
            // The line expects a file that is there and a name that is free.
            if (from == State::Missing || to != State::Missing) {
                return skip();
            }
            if (!begin(false)) {
                return false;
            }
            const bool ok = !FailsForTest(firstRelative) &&
                            (renaming ? !CallFailsForTest("renameat2") &&
                                            renameat2(AT_FDCWD, step.first.c_str(), AT_FDCWD,
                                                      step.second.c_str(), RENAME_NOREPLACE) == 0
                                      : CopyFileNoReplace(step.first, step.second));
            if (!ok) {
                if (errno == ENOENT || errno == EEXIST) {
                    return skip();
                }
                problem = Problem(what, step.first, errno);
                return false;
            }
            Changed();
            return done();
        }
    }
    return true;
}

bool UpdateCommit::UndoCall(const std::function<bool()>& call) {
    within_.clear();
    ++undoCalls_;
    if (UndoFailsForTest(undoCalls_) || !call()) {
        return false;
    }
    StopHereForTest(("undo-" + std::to_string(undoCalls_)).c_str());
    return true;
}

bool UpdateCommit::ApplyRule(size_t index, Stage stage, std::string* failed) {
    const UpdateStep& step = steps_[index];
    const std::string* paths[] = {&step.first, &step.second, &step.aside};
    bool there[3];
    for (int i = 0; i < 3; ++i) {
        there[i] = !paths[i]->empty() && Exists(*paths[i]);
    }
    const UndoRule* rule = FindUndoRule(step.kind, stage, progress_[index], there);
    if (!rule) {
        errno = EINVAL;
        return false;
    }
    NoteForTest("PLAKATO_TEST_RULE_LOG", std::string(stage == Stage::Undo ? "undo " : "finish ") +
                                             KindLetter(step.kind) + " " +
                                             std::to_string(rule - UndoRules(step.kind).data()));
    // What is left of a step passed over, and after the commit mark, is
    // tidied away only where it lies in the folder; an undo that would
    // reach out of it stops.
    const bool onlyWithin = stage == Stage::Finish || progress_[index].mark == Mark::Skipped;
    for (const std::string* path : paths) {
        if (!onlyWithin && !path->empty() && !Within(*path)) {
            errno = EXDEV;
            return false;
        }
    }
    for (const RuleCall& call : rule->calls) {
        if (call.kind == RuleCall::Kind::None) {
            break;
        }
        const std::string& from = *paths[static_cast<int>(call.from)];
        const std::string& to = *paths[static_cast<int>(call.to)];
        if ((onlyWithin && (!Within(from) || !Within(to))) ||
            (call.kind == RuleCall::Kind::Remove && !Exists(from))) {
            continue;
        }
        bool ok = true;
        switch (call.kind) {
            case RuleCall::Kind::None:
                break;
            case RuleCall::Kind::Remove:
                ok = UndoCall(
                    [&] { return !CallFailsForTest("unlink") && unlink(from.c_str()) == 0; });
                break;
            case RuleCall::Kind::RenameBack:
                ok = UndoCall([&] {
                    return !CallFailsForTest("renameat2") &&
                           renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                                     RENAME_NOREPLACE) == 0;
                });
                break;
            case RuleCall::Kind::RenameOver:
                ok = UndoCall([&] {
                    return !CallFailsForTest("rename") && rename(from.c_str(), to.c_str()) == 0;
                });
                break;
            case RuleCall::Kind::RemoveFolder:
                ok = UndoCall([&] {
                    return (!CallFailsForTest("rmdir") && rmdir(from.c_str()) == 0) ||
                           errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST ||
                           errno == ENOTDIR;
                });
                break;
        }
        if (!ok) {
            if (failed) {
                *failed = from;
            }
            return false;
        }
        if (stage == Stage::Finish) {
            Changed();
        }
    }
    return true;
}

bool UpdateCommit::Backward(size_t index) {
    const UpdateStep& step = steps_[index];
    StepProgress& progress = progress_[index];
    if (!ApplyRule(index, Stage::Undo)) {
        return false;
    }
    // A folder is judged by itself: only a folder step before it, which an
    // undo reaches later, could bring it back.
    if (progress.mark == Mark::None || progress.mark == Mark::Skipped ||
        step.kind == UpdateStep::Kind::Folder) {
        return true;
    }
    // On the disk before the mark, and the mark before the next step: from
    // here on no undo judges this step by its files again, which an earlier
    // step's undo may bring back under the same names.
    std::set<std::string> folders;
    for (const std::string* path : {&step.first, &step.second, &step.aside}) {
        if (!path->empty() && StateOf(FolderOf(*path)) == State::Folder) {
            folders.insert(FolderOf(*path));
        }
    }
    for (const std::string& folder : folders) {
        if (!UndoCall([&] { return SyncFolder(folder); })) {
            return false;
        }
    }
    if (!UndoCall([&] {
            bool synced = false;
            return AppendMark("undone " + std::to_string(index), &synced) && synced;
        })) {
        return false;
    }
    progress.undone = true;
    return true;
}

bool UpdateCommit::UndoAll() {
    for (size_t index = steps_.size(); index-- > 0;) {
        if (!progress_[index].undone && !Backward(index)) {
            return false;
        }
    }
    // Everything is back: the journal goes, when this run put it there.
    if (journalPlaced_ &&
        !UndoCall([&] { return !CallFailsForTest("unlink") && unlink(journal_.c_str()) == 0; })) {
        return false;
    }
    journalPlaced_ = false;
    (void)SyncFolder(folder_);
    return true;
}

bool UpdateCommit::FinishAll(std::wstring* problem) {
    bool ok = true;
    auto failed = [&](const wchar_t* what, const std::string& path) {
        if (ok && problem) {
            *problem = Problem(what, path, errno);
        }
        ok = false;
    };
    for (size_t index = 0; index < steps_.size(); ++index) {
        std::string path;
        if (!ApplyRule(index, Stage::Finish, &path)) {
            failed(L"Unable to delete", path);
        }
    }
    if (!ok) {
        return false;
    }
    if (CallFailsForTest("unlink") || unlink(journal_.c_str()) != 0) {
        failed(L"Unable to delete", journal_);
    } else if (!SyncFolder(folder_)) {
        failed(L"Unable to write the folder", folder_);
    }
    return ok;
}

bool UpdateCommit::Run(std::wstring& problem, const std::function<bool()>& stop) {
    problem.clear();
    if (!WriteJournal(problem)) {
        // Nothing changed yet: the staged files go, and the journal when it
        // was put in place.
        if (!UndoAll()) {
            problem += L"\n\r";
            problem += kUndoUnfinished;
        }
        return false;
    }
    Changed();
    bool ok = true;
    for (size_t index = 0; index < steps_.size() && ok; ++index) {
        if (stop && stop()) {
            ok = false;
            break;
        }
        ok = Forward(index, problem);
    }
    if (ok && stop && stop()) {
        ok = false;
    }
    bool synced = false;
    if (ok && AppendMark("commit", &synced)) {
        committed_ = true;
        Changed();
        // The update stands either way. A commit mark that may not be on the
        // disk keeps the old files until a start finds the mark, or does not
        // after a crash and undoes the update with them.
        if (!synced) {
            problem = Problem(L"Unable to write", journal_, errno);
        }
        if (!synced || !FinishAll(&problem)) {
            problem += L"\n\r";
            problem += kFinishUnfinished;
        }
        return true;
    }
    if (ok) {
        problem = Problem(L"Unable to write", journal_, errno);
    }
    if (!UndoAll()) {
        problem += L"\n\r";
        problem += kUndoUnfinished;
    }
    return false;
}

UpdateRecovery RecoverInterruptedUpdate(const std::string& folder) {
    const std::string path = folder + "/" + kUpdateJournalName;
    if (!Exists(path)) {
        return UpdateRecovery::Nothing;
    }
    // Anything but a regular file of ours is left as it is.
    std::optional<JournalContents> journal = ReadJournal(folder, path);
    if (!journal) {
        return UpdateRecovery::Failed;
    }
    if (!journal->complete) {
        // Killed while the journal was written: nothing had changed yet.
        return !CallFailsForTest("unlink") && unlink(path.c_str()) == 0 ? UpdateRecovery::Nothing
                                                                        : UpdateRecovery::Failed;
    }
    if (!journal->marksAgree) {
        return UpdateRecovery::Failed;
    }
    UpdateCommit commit(folder, std::move(journal->steps));
    commit.progress_ = std::move(journal->progress);
    commit.committed_ = journal->committed;
    commit.journalPlaced_ = true;
    // A journal that names anything outside is no journal of ours: nothing
    // it names is touched.
    if (!commit.StaysWithin()) {
        return UpdateRecovery::Failed;
    }
    if (commit.committed_) {
        // Once the journal is gone, the update stands whole.
        return commit.FinishAll() || !Exists(path) ? UpdateRecovery::Finished
                                                   : UpdateRecovery::Failed;
    }
    // An old journal is judged once, before anything changes, and kept in
    // today's form, so that an undo killed later never judges it again.
    if (journal->version == 1) {
        commit.JudgeOldJournal();
        if (!commit.RewriteJournal()) {
            return UpdateRecovery::Failed;
        }
    }
    return commit.UndoAll() ? UpdateRecovery::Undone : UpdateRecovery::Failed;
}

std::set<std::string> FilesNamedByJournal(const std::string& folder) {
    std::set<std::string> names;
    const std::string path = folder + "/" + kUpdateJournalName;
    if (std::optional<JournalContents> journal = ReadJournal(folder, path)) {
        for (const UpdateStep& step : journal->steps) {
            for (const std::string* name : {&step.first, &step.second, &step.aside}) {
                if (!name->empty()) {
                    names.insert(*name);
                }
            }
        }
    }
    return names;
}

}  // namespace platform
