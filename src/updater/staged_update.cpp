#include "updater/staged_update.h"

#include <algorithm>

#include "platform/text/codecs.h"

StagedUpdate::~StagedUpdate() {
    if (!finished_) {
        Discard();
    }
}

void StagedUpdate::AddRename(std::wstring from, std::wstring to) {
    steps_.push_back({Kind::Rename, std::move(from), std::move(to), {}, {}});
}

void StagedUpdate::AddCopy(std::wstring from, std::wstring to) {
    steps_.push_back({Kind::Copy, std::move(from), std::move(to), {}, {}});
}

void StagedUpdate::AddDelete(std::wstring path) {
    steps_.push_back({Kind::Delete, std::move(path), {}, {}, {}});
}

void StagedUpdate::AddReplace(std::string staged, std::wstring targetText, std::string target) {
    steps_.push_back(
        {Kind::Replace, std::move(targetText), {}, std::move(staged), std::move(target)});
}

void StagedUpdate::AddMadeFolder(std::string folder) {
    madeFolders_.push_back(std::move(folder));
}

void StagedUpdate::Discard() {
    for (const Step& step : steps_) {
        if (step.kind == Kind::Replace && !step.staged.empty()) {
            files_.Remove(step.staged);
        }
    }
    steps_.clear();
    // Inner folders were made after outer ones.
    for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder) {
        files_.RemoveFolder(*folder);
    }
    madeFolders_.clear();
    finished_ = true;
}

bool StagedUpdate::Apply(const Step& step, std::wstring& problem) {
    if (step.kind == Kind::Replace) {
        // An earlier step may have turned the way to the target into a link
        // that leads out: then the line is passed over.
        if (files_.Confine(step.first) != step.target) {
            files_.Remove(step.staged);
            return true;
        }
        std::optional<std::string> kept;
        if (files_.Exists(step.target)) {
            kept = files_.KeepCopy(step.target);
            if (!kept) {
                problem = L"Unable to keep a copy of " + platform::FromUtf8(step.target);
                return false;
            }
        }
        if (!files_.PutInPlace(step.staged, step.target, problem)) {
            if (kept) {
                files_.Remove(*kept);
            }
            return false;
        }
        if (kept) {
            undo_.push_back({UndoKind::PutBack, *kept, step.target});
            setAside_.push_back(*kept);
        } else {
            undo_.push_back({UndoKind::Remove, step.target, {}});
        }
        return true;
    }

    // Rename, copy and delete report nothing, whatever their result.
    const std::optional<std::string> first = files_.Confine(step.first);
    if (!first) {
        return true;
    }
    if (step.kind == Kind::Delete) {
        if (std::optional<std::string> aside = files_.SetAside(*first)) {
            undo_.push_back({UndoKind::PutBack, *aside, *first});
            setAside_.push_back(*aside);
        }
        return true;
    }
    const std::optional<std::string> second = files_.Confine(step.second);
    if (!second) {
        return true;
    }
    if (step.kind == Kind::Rename && files_.Rename(*first, *second)) {
        undo_.push_back({UndoKind::Rename, *second, *first});
    } else if (step.kind == Kind::Copy && files_.Copy(*first, *second)) {
        undo_.push_back({UndoKind::Remove, *second, {}});
    }
    return true;
}

void StagedUpdate::UndoAll() {
    std::wstring ignored;
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
        switch (undo->kind) {
            case UndoKind::Rename:
                files_.Rename(undo->from, undo->to);
                break;
            case UndoKind::Remove:
                files_.Remove(undo->from);
                break;
            case UndoKind::PutBack:
                // What cannot be put back stays under its private name.
                if (files_.PutInPlace(undo->from, undo->to, ignored)) {
                    std::erase(setAside_, undo->from);
                }
                break;
        }
    }
    undo_.clear();
}

bool StagedUpdate::Commit(std::wstring& problem) {
    size_t done = 0;
    bool ok = true;
    for (; done < steps_.size() && ok; ++done) {
        ok = Apply(steps_[done], problem);
        if (ok && steps_[done].kind == Kind::Replace) {
            steps_[done].staged.clear();  // in place now, nothing to remove
        }
    }
    if (!ok) {
        UndoAll();
        setAside_.clear();
        Discard();
        return false;
    }
    for (const std::string& aside : setAside_) {
        files_.Remove(aside);
    }
    setAside_.clear();
    undo_.clear();
    steps_.clear();
    madeFolders_.clear();
    finished_ = true;
    return true;
}
