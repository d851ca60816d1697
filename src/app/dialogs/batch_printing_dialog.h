// The batch printing dialog: the images of the batch list as thumbnails on
// six small canvases, scrolled through the list, with a fixed template for
// every image or one detected for each. Print Batch ends it with kIdOk; the
// batch print then prints the list. It works on BatchImageList and
// BatchThumbnails directly and keeps the mode in BatchUseFixedTemplate.
#pragma once

#include <array>

#include "app/dialogs/dark_dialog.h"
#include "config/options.h"
#include "controls/combo_box.h"
#include "controls/fancy_scroll_bar.h"
#include "controls/header_control.h"
#include "controls/modern_ui_button.h"
#include "controls/radio_button.h"
#include "controls/tile.h"
#include "printing/paper.h"

class CBatchPrintingDialog : public CDarkDialog {
  public:
    static constexpr int kSlots = 6;
    // Makes the thumbnails once the dialog is on the screen.
    static constexpr int kThumbnailTimer = 12345;

    // Owned by the program's main window.
    CBatchPrintingDialog();

    bool OnInitDialog() override;
    void OnCommand(int id, int code, platform::Window& from) override;
    void OnTimer(int timerId) override;
    // The scroll bar's codes move the first visible image.
    void OnScroll(platform::Window& from, platform::Orientation orientation, int code,
                  int position) override;

    void RefreshThumbnails();
    void OnTemplateSelChange();
    void OnAutodetect();
    void OnFixedTemplate();
    void OnAddImage();
    void OnClearAll();
    void OnCloseButton();

    CModernUIButton m_closeButton;
    CTile m_clearTile;
    CTile m_printTile;
    CTile m_addTile;
    CModernUIRadioButton m_autodetectRadio;
    CModernUIRadioButton m_fixedRadio;
    CModernUIComboBox m_templateCombo;
    CHeaderControl m_titleHeader;
    std::array<CPaper, kSlots> m_papers;
    CFancyScrollBar m_scrollBar;
    int m_firstVisible = 0;  // list index of the image in slot 0
    int m_template = -1;     // the fixed template; set by the opener

  private:
    // The largest first visible image: the last six fill the slots.
    int MaxFirstVisible() const;
    // The thumbnail of list entry k, made with the ones before it when the
    // cache stops short of it, so that entry k is always image k's.
    BatchThumbnail& ThumbnailOf(size_t k);
    void ShowTitle();
    void SelectTemplateInCombo(int index);
    void ShowMode(bool fixed);
};
