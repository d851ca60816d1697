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
#include <set>
#include <string>
#include <vector>

namespace platform {

// One change of a commit. Paths are absolute and lie inside the folder.
struct UpdateStep {
    enum class Kind {
        Replace,  // `first` (a staged file) takes the place of `second`
        Delete,   // `first` goes
        Rename,   // `first` is renamed to `second`, which must not exist
        Copy,     // `first` is copied to `second`, which must not exist
        Folder,   // `first` was made for the update; removed on undo when empty
        Swap,     // as Replace, but `first` is a file of the installation that
                  // an undo gives back instead of removing
    };
    Kind kind = Kind::Folder;
    std::string first;
    std::string second;
    // Replace, Swap and Delete: the private name the old file keeps until the
    // update stands.
    std::string aside;
};

// The journal's name in the installation folder.
inline constexpr char kUpdateJournalName[] = ".Brisko2-journal";

// How the problem of a commit ends when its undo could not put everything
// back: the journal stays for the next start.
inline constexpr wchar_t kUndoUnfinished[] =
    L"Some files could not be put back; the next start tries again.";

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
    // next start and ends `problem` with kUndoUnfinished.
    bool Run(std::wstring& problem, const std::function<bool()>& stop = {});

  private:
    friend UpdateRecovery RecoverInterruptedUpdate(const std::string& folder);
    enum class Mark { None, Begun, Done, Skipped };
    // What the journal tells of one step.
    struct Progress {
        Mark mark = Mark::None;
        bool createsTarget = false;  // a Replace or Swap onto a free name
        bool undone = false;         // an undo has put it back
    };

    std::string JournalText(bool withMarks) const;
    bool WriteJournal(std::wstring& problem);
    bool TakeMarks(const std::vector<std::string>& marks, int version);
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
    // Puts step `index` back as it was, judging by its marks and its files,
    // and marks it undone.
    bool Backward(size_t index);
    bool UndoReplace(const UpdateStep& step, const Progress& progress);
    bool UndoSwap(const UpdateStep& step);
    // One change of an undo, counted for the tests; false with errno.
    bool UndoCall(const std::function<bool()>& call);
    // The changes an undo makes, each through UndoCall: the removal of a
    // file that may be gone already, and a rename that never replaces one.
    bool UndoRemove(const std::string& path);
    bool UndoRename(const std::string& from, const std::string& to);
    // Stops at the first step that cannot be put back: the next start
    // goes on from there.
    bool UndoAll();
    bool FinishAll();
    void Changed();

    std::string folder_;
    std::string journal_;
    std::vector<UpdateStep> steps_;
    std::vector<Progress> progress_;
    bool committed_ = false;
    int changes_ = 0;
    int undoCalls_ = 0;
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
