// What an undo or the clean-up after the commit mark does with one step of
// an update, as one table per kind of step: what the marks tell and which
// of the step's files are there, against the calls that put it right.
//
// The first row that holds is taken, and its calls run in order; a call
// whose file is gone already (a removal) is passed over. An undo killed
// half-way through a row finds the row that holds for what it left when it
// is taken up: every row is safe to take again from any state its calls
// pass through. A state no row holds for stops the undo, keeping the
// journal.
#pragma once

#include <span>

#include "platform/files/journal_format.h"

namespace platform {

// Whether a file is there, as a row asks it.
enum class There { Any, Yes, No };

// What the marks tell of a step, as a row asks it.
enum class Marked {
    Any,
    None,     // no mark: nothing changed, or (a delete) only the files tell
    Skipped,  // passed over
    Begun,    // begun or done
    New,      // begun or done, onto a name that was free
    Old,      // begun or done, over a file that was there
};

// When a row applies.
enum class Stage {
    Undo,    // before the commit mark: the step is put back
    Finish,  // after it: what the update left beside the new files goes
};

// One call of a row; `from` and `to` name the step's paths.
struct RuleCall {
    enum class Kind {
        None,          // no call: the rest of the row's calls are none too
        Remove,        // `from` goes, when it is there
        RenameBack,    // `from` takes the name `to`, which must be free
        RenameOver,    // `from` takes the name `to`, over what is there
        RemoveFolder,  // `from` goes when it is an empty folder
    };
    enum class Path { First, Second, Aside };
    Kind kind = Kind::None;
    Path from = Path::First;
    Path to = Path::First;
};

struct UndoRule {
    Stage stage;
    Marked marked;
    There first;
    There second;
    There aside;
    RuleCall calls[2];  // in order, up to the first None
    const char* why;
};

// The rows for steps of `kind`, in the order they are tried.
std::span<const UndoRule> UndoRules(UpdateStep::Kind kind);

// The first row of `kind` for `stage` that holds; nullptr when none does.
// `there` tells which of first, second and aside are there.
const UndoRule* FindUndoRule(UpdateStep::Kind kind, Stage stage, const StepProgress& progress,
                             const bool (&there)[3]);

}  // namespace platform
