// The settings dialog: ten option check boxes and the disguise name for
// print jobs, which reach the option values only with OK, and the language
// of the user interface, which changes at once when it is chosen.
#pragma once

#include <array>
#include <string>

#include "app/dialogs/dark_dialog.h"
#include "controls/check_box.h"
#include "controls/combo_box.h"
#include "controls/header_control.h"
#include "controls/modern_ui_button.h"
#include "controls/v_edit.h"
#include "platform/gfx/font.h"

class COptionsDialog : public CDarkDialog {
  public:
    // Owned by the program's main window.
    COptionsDialog();

    void TranslateControls();

    bool OnInitDialog() override;
    // Enter reaches OK and Escape Cancel as clicks of buttons 1 and 2.
    void OnCommand(int id, int code, platform::Window& from) override;

    void OnMaskPrintJobName();
    void OnLanguageSelChange();
    void OnOkButton();
    void OnCancelButton();

    std::wstring m_jobName;
    CVEdit m_jobNameEdit;
    CModernUIButton m_okButton;
    CModernUIButton m_cancelButton;
    CModernUIButton m_closeButton;
    // In the order of kCheckBoxIds (options_dialog.cpp).
    std::array<CModernUICheckBox, 10> m_checkBoxes;
    platform::Font m_editFont;
    CModernUIComboBox m_languageCombo;
    CHeaderControl m_languageLabel;
    CHeaderControl m_titleHeader;

  private:
    // The edit's text into m_jobName, or m_jobName into the edit.
    void ExchangeJobName(bool fromControl);
    // Read-only while masking is off: the name is then not used.
    void ApplyJobNameReadOnly();
};
