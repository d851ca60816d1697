/*
 * Collects the update's planned file steps, and the folders made for them, without applying
 * anything. It then either hands them all to ScriptFiles::Commit in one call or throws the staged
 * files away. finished_ makes the destructor discard only when neither has happened.
 */
#include "updater/staged_update.h"

using Kind = platform::UpdateStep::Kind;

StagedUpdate::~StagedUpdate() {
    if (!finished_) {
        Discard();
    }
}

void StagedUpdate::AddRename(std::string from, std::string to) {
    steps_.push_back({Kind::Rename, std::move(from), std::move(to), {}});
}

void StagedUpdate::AddCopy(std::string from, std::string to) {
    steps_.push_back({Kind::Copy, std::move(from), std::move(to), {}});
}

void StagedUpdate::AddDelete(std::string path) {
    steps_.push_back({Kind::Delete, std::move(path), {}, {}});
}

void StagedUpdate::AddReplace(std::string staged, std::string target) {
    steps_.push_back({Kind::Replace, std::move(staged), std::move(target), {}});
}

void StagedUpdate::AddMadeFolder(std::string folder) {
    // Made folders are kept apart from the steps, so that Commit can put them first and Discard
    // can remove them after the staged files.
    folders_.push_back({Kind::Folder, std::move(folder), {}, {}});
}

void StagedUpdate::Discard() {
    for (const platform::UpdateStep& step : steps_) {
        if (step.kind == Kind::Replace) {
            // Only Replace steps own a staged file; rename, copy and delete steps have touched
            // nothing yet.
            files_.Remove(step.first);
        }
    }
    steps_.clear();
    // Inner folders were made after outer ones.
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
        files_.RemoveFolder(folder->first);
    }
    folders_.clear();
    finished_ = true;
}

bool StagedUpdate::Commit(std::wstring& problem) {
    // The made folders come first, so that an undo removes them last.
    std::vector<platform::UpdateStep> all = std::move(folders_);
    // After the folders, the steps keep their script order.
    all.insert(all.end(), steps_.begin(), steps_.end());
    steps_.clear();
    folders_.clear();
    // The update is marked finished before the commit runs, so the destructor never discards after
    // a commit, whether it succeeds or fails.
    finished_ = true;
    // With nothing staged there is nothing to commit, and the update counts as applied.
    if (all.empty()) {
        return true;
    }
    return files_.Commit(std::move(all), problem);
}
