#include "app/plakato_app.h"

#include <glib.h>

#include "app/main_window/main_dialog.h"
#include "app/startup.h"
#include "controls/message_box.h"
#include "controls/scale.h"
#include "platform/ui/host.h"

CPlakatoApp theApp;

bool CPlakatoApp::InitInstance() {
    SetDisplayScale(platform::CurrentHost().ScreenDpi());
    if (!PrepareRun()) {
        CModernUIMessageBox box;
        box.SetTexts(L"No configuration file found. Please Reinstall Plakato.", L"");
        box.DoModal();
    }
    // Once per run: where the files are that this run keeps as they are.
    const auto [title, message] = UnreadFilesMessage();
    if (!title.empty()) {
        CModernUIMessageBox box;
        box.SetTexts(title.c_str(), message.c_str());
        box.DoModal();
    }
    CMainDialog dialog;
    platform::SetMainWindow(&dialog);
    dialog.DoModal();
    platform::SetMainWindow(nullptr);
    return false;
}

int CPlakatoApp::ExitInstance() {
    if (!SaveOptionValues()) {
        // Nothing to show it in any more; the old file stays as it was.
        g_warning("the settings could not be saved");
    }
    return 0;
}
