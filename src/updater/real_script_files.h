// The script's file operations on the real installation folder.
#pragma once

#include "updater/script_files.h"
#include "updater/updater_run.h"

// Backs each ScriptFiles operation with the real disk and server, using the run's folder, host and
// profile.
class RealScriptFiles : public ScriptFiles {
  public:
    explicit RealScriptFiles(const UpdaterRun& run) : run_(run) {}

    std::optional<std::string> Confine(std::wstring_view path) override;
    bool MakeFolder(const std::string& folder) override;
    void RemoveFolder(const std::string& folder) override;
    bool Stage(const std::wstring& object, const std::string& target, bool executable,
               std::string& staged, std::wstring& problem) override;
    bool Commit(std::vector<platform::UpdateStep> steps, std::wstring& problem) override;
    bool Remove(const std::string& path) override;

  private:
    // Held by reference, so the UpdaterRun must outlive this object.
    const UpdaterRun& run_;
};
