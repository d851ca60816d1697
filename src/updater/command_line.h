// Brisko2's command line, the whole interface between it and its callers.
#pragma once

#include <string>
#include <string_view>

#include "platform/process/update_switch.h"

enum class UpdaterMode { Update, MediaInfo32, MediaInfo64, Restore, Hotfix, Restart };

struct UpdaterCommand {
    UpdaterMode mode = UpdaterMode::Restart;
    int callerVersion = 0;
    bool relaunch = true;
};

// The mode's word: "update", "mediainfo32", ...
std::wstring_view ModeName(UpdaterMode mode);

// Chooses the mode from the text after the program name. `system64`: the
// system runs 64-bit programs, whatever this process is.
UpdaterCommand ParseCommandLine(std::wstring_view commandLine, bool system64);

// The arguments after the program name as one text, separated by blanks.
std::wstring JoinArguments(int argc, char** argv);

// True on a 64-bit system.
bool IsSystem64Bit();
