#include "platform/files/undo_rules.h"

namespace platform {

namespace {

using Kind = UpdateStep::Kind;
using Call = RuleCall::Kind;
using Path = RuleCall::Path;
using Mark = StepProgress::Mark;
constexpr There Any = There::Any;
constexpr There Yes = There::Yes;
constexpr There No = There::No;
constexpr Path First = Path::First;
constexpr Path Second = Path::Second;
constexpr Path Aside = Path::Aside;

// Each row: when, what the marks tell, whether first, second and aside
// are there, the calls, and why.
// clang-format off

// Replace: `first` the staged file, `second` the target, `aside` the old
// file's private name. The staged file is there as long as the target was
// not replaced: no undo of ours ever brings it back. One of the earlier
// release did, before the old file took its name back.
constexpr UndoRule kReplace[] = {
    {Stage::Undo, Marked::Skipped, Any, Any, Any, {{Call::Remove, First}},
        "passed over: at most its staged file is left"},
    {Stage::Undo, Marked::None, Any, Any, Any, {{Call::Remove, First}},
        "nothing changed: only the staged file goes"},
    {Stage::Undo, Marked::Begun, Yes, No, Yes,
        {{Call::RenameBack, Aside, Second}, {Call::Remove, First}},
        "an earlier release's undo gave the new file its staged name back: the old file takes "
        "its own back"},
    {Stage::Undo, Marked::Begun, Yes, Any, Any, {{Call::Remove, Aside}, {Call::Remove, First}},
        "not replaced yet: the old file's second name and the staged file go"},
    {Stage::Undo, Marked::New, No, Any, Any, {{Call::Remove, Second}},
        "the new file goes: the name was free"},
    {Stage::Undo, Marked::Old, No, Any, No, {},
        "the old file has its name back"},
    {Stage::Undo, Marked::Old, No, Any, Yes,
        {{Call::RenameOver, Aside, Second}, {Call::Remove, Aside}},
        "the old file takes its name back over the new one; were both names of the old file, "
        "the rename leaves both and the second goes"},
    {Stage::Finish, Marked::Skipped, Any, Any, Any, {{Call::Remove, Aside}, {Call::Remove, First}},
        "passed over: its staged file goes"},
    {Stage::Finish, Marked::Any, Any, Any, Any, {{Call::Remove, Aside}},
        "the old file goes"},
};

// Swap: `first` a file of the installation given for the target `second`,
// whose old file waits at `aside`. Both files belong to the installation,
// so the files alone tell.
constexpr UndoRule kSwap[] = {
    {Stage::Undo, Marked::Skipped, Any, Any, Any, {}, "passed over"},
    {Stage::Undo, Marked::None, Any, Any, Any, {}, "nothing changed"},
    {Stage::Undo, Marked::Begun, No, Yes, Yes,
        {{Call::RenameBack, Second, First}, {Call::RenameBack, Aside, Second}},
        "the given file takes its own name back, then the old file its own"},
    {Stage::Undo, Marked::Begun, No, Yes, No, {},
        "the old file is gone from its private name: the target keeps what it has"},
    {Stage::Undo, Marked::Begun, Any, Any, No, {},
        "both files have their names"},
    {Stage::Undo, Marked::Begun, Any, Yes, Yes, {{Call::Remove, Aside}},
        "the target was not replaced: the old file's second name goes"},
    {Stage::Undo, Marked::Begun, Any, No, Yes, {{Call::RenameBack, Aside, Second}},
        "the old file takes its name back"},
    {Stage::Finish, Marked::Any, Any, Any, Any, {{Call::Remove, Aside}}, "the old file goes"},
};

// Delete: `first` goes to its private name `aside`, where it waits until
// the update stands. The delete marks no beginning: the files tell.
constexpr UndoRule kDelete[] = {
    {Stage::Undo, Marked::Skipped, Any, Any, Any, {}, "passed over"},
    {Stage::Undo, Marked::None, Yes, Any, Yes, {},
        "not moved (a rename leaves one name): what has the private name is not the file"},
    {Stage::Undo, Marked::Any, Any, Any, No, {}, "never moved, or back already"},
    {Stage::Undo, Marked::Any, Any, Any, Yes, {{Call::RenameBack, Aside, First}},
        "the file takes its name back"},
    {Stage::Finish, Marked::Any, Any, Any, Any, {{Call::Remove, Aside}}, "the file goes"},
};

// Rename: `first` to `second`. Begun means the source was there and the
// target free.
constexpr UndoRule kRename[] = {
    {Stage::Undo, Marked::Skipped, Any, Any, Any, {}, "passed over"},
    {Stage::Undo, Marked::None, Any, Any, Any, {}, "nothing changed"},
    {Stage::Undo, Marked::Begun, No, Yes, Any, {{Call::RenameBack, Second, First}},
        "the file takes its name back"},
    {Stage::Undo, Marked::Begun, Any, Any, Any, {}, "not renamed, or back already"},
    {Stage::Finish, Marked::Any, Any, Any, Any, {}, "nothing is left"},
};

// Copy: `first` to `second`, a name that was free when the copy began.
constexpr UndoRule kCopy[] = {
    {Stage::Undo, Marked::Skipped, Any, Any, Any, {}, "passed over"},
    {Stage::Undo, Marked::None, Any, Any, Any, {}, "nothing changed"},
    {Stage::Undo, Marked::Begun, Any, Any, Any, {{Call::Remove, Second}}, "the copy goes"},
    {Stage::Finish, Marked::Any, Any, Any, Any, {}, "nothing is left"},
};

// Folder: `first` was made for the update. It is never marked: it is
// judged by itself, and left when something else was put in it, or in its
// place, meanwhile.
constexpr UndoRule kFolder[] = {
    {Stage::Undo, Marked::Any, Any, Any, Any, {{Call::RemoveFolder, First}},
        "the folder goes when empty"},
    {Stage::Finish, Marked::Any, Any, Any, Any, {}, "the folder stays"},
};

// clang-format on

bool Holds(There asked, bool there) {
    return asked == There::Any || (asked == There::Yes) == there;
}

bool Holds(Marked asked, const StepProgress& progress) {
    const bool begun = progress.mark == Mark::Begun || progress.mark == Mark::Done;
    switch (asked) {
        case Marked::Any:
            return true;
        case Marked::None:
            return progress.mark == Mark::None;
        case Marked::Skipped:
            return progress.mark == Mark::Skipped;
        case Marked::Begun:
            return begun;
        case Marked::New:
            return begun && progress.createsTarget;
        case Marked::Old:
            return begun && !progress.createsTarget;
    }
    return false;
}

}  // namespace

std::span<const UndoRule> UndoRules(UpdateStep::Kind kind) {
    switch (kind) {
        case Kind::Replace:
            return kReplace;
        case Kind::Swap:
            return kSwap;
        case Kind::Delete:
            return kDelete;
        case Kind::Rename:
            return kRename;
        case Kind::Copy:
            return kCopy;
        case Kind::Folder:
            break;
    }
    return kFolder;
}

const UndoRule* FindUndoRule(UpdateStep::Kind kind, Stage stage, const StepProgress& progress,
                             const bool (&there)[3]) {
    for (const UndoRule& rule : UndoRules(kind)) {
        if (rule.stage == stage && Holds(rule.marked, progress) && Holds(rule.first, there[0]) &&
            Holds(rule.second, there[1]) && Holds(rule.aside, there[2])) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace platform
