// The update script: downloaded from the server, then walked line by line.
// Replacements are downloaded during the walk; every change to the
// installation is made afterwards, all together, or none at all.
#pragma once

#include <string>

#include "updater/script_files.h"
#include "updater/updater_run.h"

inline constexpr wchar_t ScriptFileName[] = L"autoupdate.script";

// Downloads the profile's script into a private temporary folder, carries
// out its lines for the run's mode and removes the folder again. A failed
// download applies nothing.
void RunUpdateScript(const UpdaterRun& run);

// How a script run ended.
enum class ScriptOutcome {
    Applied,  // every line that applied is done
    Aborted,  // a box was answered with Abort: nothing changed
    Undone,   // a file could not take its place: everything was undone
};

// Carries out the lines of a script text whose lines end in CR LF, on the
// real installation or on `files`.
ScriptOutcome RunScriptText(const std::wstring& text, const UpdaterRun& run);
ScriptOutcome RunScriptText(const std::wstring& text, const UpdaterRun& run, ScriptFiles& files);
