// The second image dialog: the second cover of a print (a back cover, for
// instance), chosen from a file or the clipboard, turned, cleared and given
// its template, and the partial file names by which the main window finds
// a matching second cover. It changes SecondImage, SecondImagePath,
// SecondTemplateIndex and OptFindMatchingCover at once; the name lists only
// when it is closed by its close button or Enter.
#pragma once

#include <string>

#include "app/dialogs/dark_dialog.h"
#include "controls/check_box.h"
#include "controls/combo_box.h"
#include "controls/header_control.h"
#include "controls/modern_ui_button.h"
#include "controls/modern_ui_label.h"
#include "controls/tile.h"
#include "controls/v_edit.h"
#include "platform/gfx/font.h"
#include "printing/paper.h"

class CSecondImageDialog : public CDarkDialog {
  public:
    // Owned by the program's main window.
    CSecondImageDialog();

    bool OnInitDialog() override;
    void OnCommand(int id, int code, platform::Window& from) override;
    // Enter takes the typed names as the close button does; Escape leaves
    // the lists as they were.
    void OnOK() override { OnCloseButton(); }

    void FillFormatList();
    // False when the file is of no known type or did not load; the second
    // image and its path are then as they were.
    bool LoadSecondImage(const std::wstring& path);
    void OnSelectImage();
    void OnPaperClicked() { OnSelectImage(); }
    void OnPaste();
    void OnRotate();
    void OnClear();
    void OnFormatSelChange();
    void OnFindMatchingCover();
    void OnCloseButton();

    std::wstring m_match1Text;
    std::wstring m_match2Text;
    CPaper m_paper;
    CVEdit m_match1Edit;
    CVEdit m_match2Edit;
    CHeaderControl m_titleHeader;
    CHeaderControl m_statusHeader;
    CModernUIButton m_closeButton;
    CTile m_selectTile;
    CTile m_rotateTile;
    CTile m_pasteTile;
    CTile m_printTile;
    CTile m_clearTile;
    CModernUIComboBox m_formatCombo;
    CModernUILabel m_match1Label;
    CModernUILabel m_match2Label;
    CModernUICheckBox m_findMatchingCheck;
    platform::Font m_editFont;

  private:
    // The edits' texts into the stored texts, or the stored texts into the
    // edits.
    void ExchangeMatchTexts(bool fromControls);
    void ApplyEditsReadOnly();
    void ShowStatus(const std::wstring& text);
    void SelectSecondTemplate();
};
