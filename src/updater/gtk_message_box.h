// The box as a GTK message dialog.
#pragma once

#include "updater/message_box.h"

class GtkUpdaterMessageBox : public UpdaterMessageBox {
  public:
    BoxAnswer Show(const std::wstring& text, BoxButtons buttons, BoxIcon icon) override;

  private:
    bool initialised_ = false;
    bool available_ = false;
};
