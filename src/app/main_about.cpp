#include "app/main_dialog.h"

void CMainDialog::OnAbout() {}
