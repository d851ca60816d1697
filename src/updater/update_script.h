// The update script: downloaded from the server, then walked line by line.
#pragma once

#include <string>

#include "updater/updater_run.h"

inline constexpr wchar_t ScriptFileName[] = L"autoupdate.script";

// Downloads the profile's script into the temp folder and carries out its
// lines for the run's mode. A failed download applies nothing.
void RunUpdateScript(const UpdaterRun& run);

// Carries out the lines of a script text whose lines end in CR LF. False
// when a box was answered with Abort.
bool RunScriptText(const std::wstring& text, const UpdaterRun& run);
