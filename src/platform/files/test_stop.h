// Test builds only: stops Brisko2 dead at a named step, as a kill -9 there
// would, or makes a call fail, so that tests can see what the next run
// makes of it; or holds it at the step while another run starts.
#pragma once

#include <string_view>

#ifdef PLAKATO_TEST_HOOKS
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#endif

// PLAKATO_TEST_HOLD_AT names a step at which the program waits instead, so
// that a test can start another program meanwhile: it makes the file
// PLAKATO_TEST_HOLD_FILE names and goes on once the test has removed it
// (ten minutes at most).
inline void HoldHereForTest([[maybe_unused]] const char* step) {
#ifdef PLAKATO_TEST_HOOKS
    const char* chosen = std::getenv("PLAKATO_TEST_HOLD_AT");
    const char* file = std::getenv("PLAKATO_TEST_HOLD_FILE");
    if (!chosen || !file || std::strcmp(chosen, step) != 0) {
        return;
    }
    const int fd = open(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    close(fd);
    for (int i = 0; i < 60000 && access(file, F_OK) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
#endif
}

// `step` names the moment, e.g. "restore-swapped", "commit-3" (after the
// third change of a commit, or of the clean-up after its mark) or "undo-2"
// (after the second change of an undo, counted in each process);
// PLAKATO_TEST_STOP_AT chooses it.
// PLAKATO_TEST_STOP_SIGNAL=TERM sends SIGTERM there instead, as a user
// ending the program would.
inline void StopHereForTest([[maybe_unused]] const char* step) {
#ifdef PLAKATO_TEST_HOOKS
    HoldHereForTest(step);
    const char* chosen = std::getenv("PLAKATO_TEST_STOP_AT");
    if (chosen && std::strcmp(chosen, step) == 0) {
        const char* signal = std::getenv("PLAKATO_TEST_STOP_SIGNAL");
        raise(signal && std::strcmp(signal, "TERM") == 0 ? SIGTERM : SIGKILL);
    }
#endif
}

// True, with errno EIO as a failing disk would give, when the test sets the
// environment's `variable` to `value`.
inline bool FailsHereForTest([[maybe_unused]] const char* variable,
                             [[maybe_unused]] std::string_view value) {
#ifdef PLAKATO_TEST_HOOKS
    const char* chosen = std::getenv(variable);
    if (chosen && value == chosen) {
        errno = EIO;
        return true;
    }
#endif
    return false;
}

// Test builds: appends `line` to the file the environment's `variable`
// names, for a test to see which way the code went.
inline void NoteForTest([[maybe_unused]] const char* variable,
                        [[maybe_unused]] const std::string& line) {
#ifdef PLAKATO_TEST_HOOKS
    if (const char* path = std::getenv(variable)) {
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fputs((line + "\n").c_str(), file);
            std::fclose(file);
        }
    }
#endif
}

// True, with errno set, at the call the test chooses:
// PLAKATO_TEST_FAIL_CALL=NAME:N makes the N-th call `call` of this process
// named NAME ("rename", "renameat2", "link", "unlink", "fsync", "create" or
// "rmdir") fail with the error PLAKATO_TEST_FAIL_ERRNO names: "ENOSPC",
// "EROFS", or EIO without it; PLAKATO_TEST_FAIL_LOG notes that it did.
inline bool CallFailsForTest([[maybe_unused]] std::string_view call) {
#ifdef PLAKATO_TEST_HOOKS
    static int calls = 0;
    const char* chosen = std::getenv("PLAKATO_TEST_FAIL_CALL");
    const std::string_view text = chosen ? chosen : "";
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || text.substr(0, colon) != call ||
        text.substr(colon + 1) != std::to_string(++calls)) {
        return false;
    }
    const char* named = std::getenv("PLAKATO_TEST_FAIL_ERRNO");
    const std::string_view error = named ? named : "";
    NoteForTest("PLAKATO_TEST_FAIL_LOG", chosen);
    errno = error == "ENOSPC" ? ENOSPC : error == "EROFS" ? EROFS : EIO;
    return true;
#else
    return false;
#endif
}

// True when the test asks for the way without RENAME_EXCHANGE.
inline bool NoExchangeForTest() {
#ifdef PLAKATO_TEST_HOOKS
    return std::getenv("PLAKATO_TEST_NO_EXCHANGE") != nullptr;
#else
    return false;
#endif
}
