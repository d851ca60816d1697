// An update script's changes, collected during the walk and applied
// together afterwards: the whole update or none of it.
#pragma once

#include <string>
#include <vector>

#include "updater/script_files.h"

class StagedUpdate {
  public:
    explicit StagedUpdate(ScriptFiles& files) : files_(files) {}
    // Without a Commit every staged file and made folder goes.
    ~StagedUpdate();
    StagedUpdate(const StagedUpdate&) = delete;
    StagedUpdate& operator=(const StagedUpdate&) = delete;

    // The paths are the script's texts: they are confined again when the step
    // runs, as the steps before it may have changed what they lead to.
    void AddRename(std::wstring from, std::wstring to);
    void AddCopy(std::wstring from, std::wstring to);
    void AddDelete(std::wstring path);
    // `staged` takes the place of `target`, what `targetText` leads to now,
    // in its turn.
    void AddReplace(std::string staged, std::wstring targetText, std::string target);
    // A folder the walk made for a replacement; removed again when empty
    // and the update does not happen.
    void AddMadeFolder(std::string folder);

    // Runs the steps in script order. A rename, copy or delete that fails
    // changes nothing and is passed over, as a script expects. When a file
    // cannot take its place, everything done so far is undone and the
    // result is false, with the reason in `problem`.
    bool Commit(std::wstring& problem);
    // Throws the staged files away; nothing is applied.
    void Discard();

  private:
    enum class Kind { Rename, Copy, Delete, Replace };
    struct Step {
        Kind kind;
        std::wstring first;
        std::wstring second;
        std::string staged;
        std::string target;
    };
    enum class UndoKind { Rename, Remove, PutBack };
    struct Undo {
        UndoKind kind;
        std::string from;
        std::string to;
    };
    bool Apply(const Step& step, std::wstring& problem);
    void UndoAll();

    ScriptFiles& files_;
    std::vector<Step> steps_;
    std::vector<std::string> madeFolders_;
    std::vector<Undo> undo_;
    std::vector<std::string> setAside_;  // removed once the update stands
    bool finished_ = false;
};
