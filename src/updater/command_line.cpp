/*
 * Turns the process arguments into one line and reads from it the updater's mode, the caller's
 * version and whether the product is relaunched. IsSystem64Bit gives the system width that
 * ParseCommandLine needs to choose between the two media-info modes, and ModeName gives each
 * mode's word back.
 */
#include "updater/command_line.h"

#include <sys/utsname.h>

#include "platform/text/codecs.h"
#include "platform/text/fold.h"
#include "platform/text/numbers.h"

std::wstring_view ModeName(UpdaterMode mode) {
    switch (mode) {
        case UpdaterMode::Update:
            return L"update";
        case UpdaterMode::MediaInfo32:
            return L"mediainfo32";
        case UpdaterMode::MediaInfo64:
            return L"mediainfo64";
        case UpdaterMode::Restore:
            return L"restore";
        case UpdaterMode::Hotfix:
            return L"hotfix";
        case UpdaterMode::Restart:
            break;
    }
    return L"restart";
}

UpdaterCommand ParseCommandLine(std::wstring_view commandLine, bool system64) {
    const std::wstring lowered = platform::FoldAZ(commandLine);
    UpdaterCommand command;
    // Only the "/do-some-magic" forms match by containment. Every other switch must be the whole
    // line, so "/hotfix x" falls to the default: Restart with relaunch.
    if (lowered == L"/do-some-magic") {
        command.mode = UpdaterMode::Update;
    } else if (lowered.find(L"/do-some-magic#") != std::wstring::npos) {
        command.mode = UpdaterMode::Update;
        // The number follows the first "#" of the whole line, not the switch's.
        size_t hash = lowered.find(L'#');
        command.callerVersion =
            platform::ParseLeadingInt(std::wstring_view(lowered).substr(hash + 1));
    } else if (lowered == L"/download-media-info") {
        command.mode = system64 ? UpdaterMode::MediaInfo64 : UpdaterMode::MediaInfo32;
        command.relaunch = false;
    } else if (lowered == L"/restore-previous-version") {
        command.mode = UpdaterMode::Restore;
    } else if (lowered == L"/hotfix") {
        command.mode = UpdaterMode::Hotfix;
    }
    return command;
}

// A single blank joins the arguments, so "a b" given as one argument reads the same as two. With
// no arguments the line is empty and the mode stays Restart.
std::wstring JoinArguments(int argc, char** argv) {
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += L' ';
        }
        line += platform::FromUtf8(argv[i]);
    }
    return line;
}

bool IsSystem64Bit() {
    struct utsname name;
    if (uname(&name) != 0) {
        return false;
    }
    // The kernel's machine name tells the system's width, not this process's.
    std::string_view machine = name.machine;
    // This matches "x86_64", "aarch64" or "ppc64le", while the two names without "64" are checked
    // by name. A failed uname counts as 32-bit.
    return machine.find("64") != std::string_view::npos || machine == "s390x" || machine == "alpha";
}
