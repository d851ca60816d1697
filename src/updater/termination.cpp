/*
 * Installs one handler for SIGTERM, SIGINT and SIGHUP. While a CommitRunning object lives, a
 * signal is only remembered; otherwise it ends the process at once, or later through
 * EndIfTerminationRequested.
 */
#include "updater/termination.h"

#include <signal.h>

#include <initializer_list>

namespace {

// These flags are the only state the handler touches, so they are volatile sig_atomic_t.
volatile sig_atomic_t committing = 0;
volatile sig_atomic_t requested = 0;

void OnTermination(int signal) {
    if (committing) {
        requested = signal;
        return;
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void CatchTermination() {
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

CommitRunning::CommitRunning() {
    committing = 1;
}

CommitRunning::~CommitRunning() {
    committing = 0;
}

bool CommitRunning::TerminationRequested() {
    return requested != 0;
}

void CommitRunning::EndIfTerminationRequested() {
    if (const int signal = requested) {
        ::signal(signal, SIG_DFL);
        raise(signal);
    }
}
