// Handing over to the updater: Brisko2 started with the update switch, in a
// session of its own, not waited for; through pkexec when the program is
// installed system-wide.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kPkexecPath[] = "/usr/bin/pkexec";

struct UpdaterLaunch {
    std::string program;  // the updater, or pkexec
    std::vector<std::string> arguments;
    bool operator==(const UpdaterLaunch&) const = default;
};

// What starts the updater at `updaterPath` for a caller of `version`:
// pkexec with the updater first when `installed`.
UpdaterLaunch UpdaterLaunchFor(const std::wstring& updaterPath, int version, bool installed);

struct UpdaterStart {
    // The started process; 0 when a test's starter stood in.
    std::optional<pid_t> pid;
    bool elevated = false;
    std::wstring error;  // why it did not start, for the user
};

// Starts the updater. Refuses to elevate a file that someone other than
// root could have written (the file or its folder): pkexec would run it as
// root.
UpdaterStart StartUpdater(const std::wstring& updaterPath, int version, bool installed);

// Watches a process started through pkexec on the UI thread's loop: once it
// runs the updater (the user agreed) `started` runs; when pkexec ends with
// the refusal codes (126, 127) `refused` does, with the reason.
void WatchElevation(pid_t pid, std::function<void()> started,
                    std::function<void(const std::wstring& reason)> refused);

#ifdef PLAKATO_TEST_HOOKS
// Tests see what would start instead of starting it. The starter gives a
// process id (0: none to watch) or nothing with the error set. An empty one
// puts the real start back; gives the one it replaces.
using UpdaterStarter =
    std::function<std::optional<pid_t>(const UpdaterLaunch& launch, std::string* error)>;
UpdaterStarter SetUpdaterStarterForTest(UpdaterStarter starter);
// Where pkexec is looked for; empty puts kPkexecPath back.
void SetPkexecPathForTest(const std::string& path);
#endif
