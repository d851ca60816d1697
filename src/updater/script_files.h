// The file operations an update script run needs, behind an interface so
// that the walk and its undo can be tried against a file system in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/update_journal.h"

class ScriptFiles {
  public:
    virtual ~ScriptFiles() = default;

    // The local path that a script line's path names inside the
    // installation, or nothing when it lies outside.
    virtual std::optional<std::string> Confine(std::wstring_view path) = 0;
    // Makes one folder level; true only when this call made it.
    virtual bool MakeFolder(const std::string& folder) = 0;
    // Removes a folder that is empty; a folder with files stays.
    virtual void RemoveFolder(const std::string& folder) = 0;

    // Downloads `object` of the server into a new file beside `target`, with
    // the mode `target` has or should have. True with the new file's path in
    // `staged`; otherwise false with the text for the user in `problem`.
    // `executable`: the target is a program, so the file must be one.
    virtual bool Stage(const std::wstring& object, const std::string& target, bool executable,
                       std::string& staged, std::wstring& problem) = 0;

    // Runs the update's steps all together (platform::UpdateCommit): the
    // whole update, or none of it and false with the reason in `problem`.
    // True with a `problem` when the update stands but not all of it may
    // be on the disk yet.
    // The steps come without their private names; the files choose them.
    virtual bool Commit(std::vector<platform::UpdateStep> steps, std::wstring& problem) = 0;
    virtual bool Remove(const std::string& path) = 0;
};
