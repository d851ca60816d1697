// The text of an update journal, apart from what is done with it.
//
// A header line, one line per step (a letter for its kind, then its paths
// relative to the installation, percent-escaped and separated by tabs),
// "end" once the list is whole, then one mark a line as the commit and
// its undo go on: "begin N" or "new N" (a replacement onto a free name)
// before a step's first change, "done N", "skip N", "undone N" and
// "commit". A last line without its newline was cut by a kill: it did not
// happen.
#pragma once

#include <optional>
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

// What the marks tell of one step.
struct StepProgress {
    enum class Mark { None, Begun, Done, Skipped };
    Mark mark = Mark::None;
    bool createsTarget = false;  // a Replace or Swap onto a free name
    bool undone = false;         // an undo has put it back
};

// What a journal holds. Version 1, of earlier releases, marked no
// beginning of a replacement and nothing an undo did.
struct JournalContents {
    int version = 2;
    std::vector<UpdateStep> steps;
    bool complete = false;  // the step list was written whole
    std::vector<StepProgress> progress;
    bool committed = false;
    // False when a line after the list is no mark, or contradicts those
    // before it: the journal is still read, for the files it names.
    bool marksAgree = true;
};

// The letter that names a kind of step in the journal.
char KindLetter(UpdateStep::Kind kind);

// The journal of `steps` in `folder`, in today's form; with `progress`
// (one per step) and `committed`, its marks too.
std::string JournalText(const std::string& folder, const std::vector<UpdateStep>& steps,
                        const std::vector<StepProgress>* progress = nullptr,
                        bool committed = false);

// The line of a mark, its newline included.
std::string MarkLine(const std::string& word, size_t index);

// Reads the journal at `path` of `folder` strictly: only a regular file,
// never through a link, without waiting on a FIFO; its paths made absolute
// in `folder`. Nothing when it is not one or its step list is damaged.
std::optional<JournalContents> ReadJournal(const std::string& folder, const std::string& path);

}  // namespace platform
