#include <gtk/gtk.h>

#include "app/plakato_app.h"
#include "app/startup.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/resources.h"

int main(int argc, char** argv) {
    // Before anything is read: what a killed update left is resolved.
    ResolveInterruptedUpdate();
    platform::InitGtkForCairo(&argc, &argv);
    CloseOnTerminationSignals();
    platform::GtkHost host;
    platform::InstallResourceImages();
    theApp.InitInstance();
    return theApp.ExitInstance();
}
