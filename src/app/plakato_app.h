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
// does: open dialogs end as with Cancel and the settings are saved.
void CloseOnTerminationSignals();
