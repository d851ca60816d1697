// The file operations an update script run needs, behind an interface so
// that the walk and its undo can be tried against a file system in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

    virtual bool Exists(const std::string& path) = 0;
    // Both fail when `to` exists.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Copy(const std::string& from, const std::string& to) = 0;
    // Moves a file (not a folder) out of the way under a private name beside
    // it; that name, or nothing when there is no such file or it cannot move.
    virtual std::optional<std::string> SetAside(const std::string& path) = 0;
    // A private name beside the file for the same content, the file staying
    // where it is; nothing when none can be made.
    virtual std::optional<std::string> KeepCopy(const std::string& path) = 0;
    // Puts `from` in the place of `to`, replacing what is there in one step.
    virtual bool PutInPlace(const std::string& from, const std::string& to,
                            std::wstring& problem) = 0;
    virtual bool Remove(const std::string& path) = 0;
};
