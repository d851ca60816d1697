// An update script's changes, collected during the walk and applied
// together afterwards: the whole update or none of it.
#pragma once

#include <string>
#include <vector>

#include "platform/files/update_journal.h"
#include "updater/script_files.h"

class StagedUpdate {
  public:
    explicit StagedUpdate(ScriptFiles& files) : files_(files) {}
    // Without a Commit every staged file and made folder goes.
    ~StagedUpdate();
    StagedUpdate(const StagedUpdate&) = delete;
    StagedUpdate& operator=(const StagedUpdate&) = delete;

    // The paths are confined local paths inside the installation.
    void AddRename(std::string from, std::string to);
    void AddCopy(std::string from, std::string to);
    void AddDelete(std::string path);
    // `staged` takes the place of `target` in its turn.
    void AddReplace(std::string staged, std::string target);
    // A folder the walk made for a replacement; removed again when empty
    // and the update does not happen.
    void AddMadeFolder(std::string folder);

    // Runs the steps in script order (ScriptFiles::Commit). False when the
    // update was undone, with the reason in `problem` (empty when Brisko2
    // was asked to end meanwhile).
    bool Commit(std::wstring& problem);
    // Throws the staged files away; nothing is applied.
    void Discard();

  private:
    ScriptFiles& files_;
    std::vector<platform::UpdateStep> folders_;
    std::vector<platform::UpdateStep> steps_;
    bool finished_ = false;
};
