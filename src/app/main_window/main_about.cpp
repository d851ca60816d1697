/*
 * The About command shows the About dialog modally.
 */
#include "app/online/about_dialog.h"
#include "app/main_window/main_dialog.h"

void CMainDialog::OnAbout() {
    CAboutDialog dialog;
    dialog.DoModal();
}
