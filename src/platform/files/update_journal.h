// The commit of an update, journalled so that a run killed half-way through
// leaves nothing mixed behind: before the first change a journal naming every
// step is written and synced into the installation folder, each step is
// marked when done, and whoever starts next (Brisko2 or Plakato) finishes or
// undoes what the journal describes.
//
// Every step marks that it begins before its first change, so a kill between
// a change and its mark is resolved from the files. An undo marks each step
// it has put back before it goes on to the next, so that an undo killed or
// failing half-way is taken up where it stopped by the next start, and a
// file it put back is never taken for one the update made.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files/journal_format.h"
#include "platform/files/undo_rules.h"

namespace platform {

// The journal's name in the installation folder.
inline constexpr char kUpdateJournalName[] = ".Brisko2-journal";

// How the problem of a commit ends when its undo could not put everything
// back: the journal stays for the next start.
inline constexpr wchar_t kUndoUnfinished[] =
    L"Some files could not be put back; the next start tries again.";

// How the problem of a commit that stands ends when what the update left
// beside it could not all be tidied away: the journal stays for the next
// start.
inline constexpr wchar_t kFinishUnfinished[] =
    L"The update is in place; the next start tidies away what is left.";

enum class UpdateRecovery {
    Nothing,   // no journal, or one of a commit that had not begun
    Finished,  // the update had taken its place: the rest was tidied away
    Undone,    // the installation is as it was before the update
    Failed,    // the journal could not be carried out; it stays for next time
};

// Runs the steps of one update in `folder`.
class UpdateCommit {
  public:
    UpdateCommit(std::string folder, std::vector<UpdateStep> steps);

    // Writes the journal, then runs every step in order. A rename, copy or
    // delete whose file is not there (or whose rename or copy target is) is
    // passed over, as is a step whose way leads out of the folder; any other
    // failure undoes all and answers false with the reason in `problem`.
    // `stop` is asked between steps; when it answers true everything is
    // undone and the answer is false with an empty `problem`. An undo that
    // cannot put everything back stops there, keeps the journal for the
    // next start and ends `problem` with kUndoUnfinished. A commit that
    // stands answers true; `problem` then tells, ending with
    // kFinishUnfinished, when its mark or the clean-up after it failed.
    bool Run(std::wstring& problem, const std::function<bool()>& stop = {});

  private:
    friend UpdateRecovery RecoverInterruptedUpdate(const std::string& folder);
    using Mark = StepProgress::Mark;

    bool WriteJournal(std::wstring& problem);
    void JudgeOldJournal();
    bool RewriteJournal();
    // With `synced` the line goes to the disk too, and `synced` tells
    // whether it did. False when the line may not be in the journal.
    bool AppendMark(const std::string& line, bool* synced = nullptr);
    // True when `path` lies in the folder, through no link out of it.
    bool Within(const std::string& path) const;
    bool StaysWithin() const;
    // One step forward; false with `problem` on a failure that undoes all.
    bool Forward(size_t index, std::wstring& problem);
    // Runs the row of the undo rules that holds for step `index` at
    // `stage`; false with errno when none does or a call failed, the
    // call's file in `failed`.
    bool ApplyRule(size_t index, Stage stage, std::string* failed = nullptr);
    // Puts step `index` back as it was, judging by its marks and its files,
    // and marks it undone.
    bool Backward(size_t index);
    // One change of an undo, counted for the tests; false with errno.
    bool UndoCall(const std::function<bool()>& call);
    // Stops at the first step that cannot be put back: the next start
    // goes on from there.
    bool UndoAll();
    // False with errno at the first call that failed; the rest is still
    // tidied away.
    bool FinishAll(std::wstring* problem = nullptr);
    void Changed();

    std::string folder_;
    std::string journal_;
    std::vector<UpdateStep> steps_;
    std::vector<StepProgress> progress_;
    bool committed_ = false;
    // The journal is this commit's: an undo that ends removes it.
    bool journalPlaced_ = false;
    int changes_ = 0;
    int undoCalls_ = 0;
    // What Within found for each folder since the last change.
    mutable std::map<std::string, bool> within_;
};

// Finishes or undoes the update a killed run left in `folder`. Safe to call
// at every start; without a journal it does nothing. A journal naming a path
// outside the folder, or one reached through a link out of it, is left
// alone: Failed.
UpdateRecovery RecoverInterruptedUpdate(const std::string& folder);

// The files a journal left in `folder` still names: no clean-up may remove
// them. Empty without a journal.
std::set<std::string> FilesNamedByJournal(const std::string& folder);

}  // namespace platform
