#include <gtk/gtk.h>

#include <csignal>

#include "app/plakato_app.h"
#include "app/startup.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/resources.h"

int main(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) then fails with EFBIG and
    // is told as any failed write is, instead of killing the program unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before anything is read: what a killed update left is resolved.
    ResolveInterruptedUpdate();
    platform::InitGtkForCairo(&argc, &argv);
    CloseOnTerminationSignals();
    platform::GtkHost host;
    platform::InstallResourceImages();
    theApp.InitInstance();
    return theApp.ExitInstance();
}
