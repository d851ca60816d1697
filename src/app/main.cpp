#include <gtk/gtk.h>

#include "app/plakato_app.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/resources.h"

int main(int argc, char** argv) {
    platform::InitGtkForCairo(&argc, &argv);
    platform::GtkHost host;
    platform::InstallResourceImages();
    theApp.InitInstance();
    return theApp.ExitInstance();
}
