// Test builds only: stops Brisko2 dead at a named step, as a kill -9 there
// would, so that tests can see what the next run makes of it.
#pragma once

#ifdef PLAKATO_TEST_HOOKS
#include <signal.h>

#include <cstdlib>
#include <cstring>
#endif

// `step` names the moment, e.g. "restore-swapped"; PLAKATO_TEST_STOP_AT
// chooses it.
inline void StopHereForTest([[maybe_unused]] const char* step) {
#ifdef PLAKATO_TEST_HOOKS
    const char* chosen = std::getenv("PLAKATO_TEST_STOP_AT");
    if (chosen && std::strcmp(chosen, step) == 0) {
        raise(SIGKILL);
    }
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
