// The application object: start-up before the main window, the main window
// run modally, and the settings written when it has closed.
#pragma once

class CPlakatoApp {
  public:
    virtual ~CPlakatoApp() = default;
    // Runs the whole program; always false, as there is no loop of its own
    // to run afterwards.
    virtual bool InitInstance();
    // The exit code of the process.
    virtual int ExitInstance();
};

extern CPlakatoApp theApp;

// SIGTERM, SIGINT and SIGHUP close the program in order, as the power tile
// does: open dialogs end as with Cancel and the settings are saved. From
// then on no box waits for a person: what it would say goes to standard
// error. A second signal ends the process at once, whatever it waits for.
void CloseOnTerminationSignals();

// True once a termination signal has asked the program to end.
bool EndedBySignal();
