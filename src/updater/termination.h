// SIGTERM, SIGINT and SIGHUP for Brisko2: outside a commit they end it at
// once (what a download left, the next start clears); during a commit they
// are held until the commit has undone itself, then end it.
#pragma once

void CatchTermination();

// Marks the commit running; asked between its steps.
class CommitRunning {
  public:
    CommitRunning();
    ~CommitRunning();
    CommitRunning(const CommitRunning&) = delete;
    CommitRunning& operator=(const CommitRunning&) = delete;

    static bool TerminationRequested();
    // Ends the process with the signal that came, if one did.
    static void EndIfTerminationRequested();
};
