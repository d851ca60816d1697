// The main window: the controls, their layout and translation, and the
// commands (src/app/main_*.cpp). Printing is a CoverPrinter the window owns;
// the members of printing that callers use are forwarded to it.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/main_window/cover_status.h"
#include "app/main_window/main_ids.h"
#include "app/online/update_check.h"
#include "controls/combo_box.h"
#include "controls/header_control.h"
#include "controls/tile.h"
#include "platform/ui/dialog.h"
#include "printing/cover_printer.h"
#include "printing/paper.h"

class CMainDialog : public platform::Dialog, public CPaperOwner, public CoverPrinterSource {
  public:
    // Made on the stack by start-up and run with DoModal.
    CMainDialog();
    ~CMainDialog() override;

    // Printing, done by m_printer.
    void OnPrint() { m_printer.OnPrint(); }
    void OnPrintPreview() { m_printer.OnPrintPreview(); }
    int SelectedTemplate() const override { return m_selectedTemplate; }
    std::wstring CoverFileName() const override { return m_coverFileName; }

    int m_selectedTemplate = 0;
    std::wstring m_coverFileName;  // the file-name part of the main image's path
    CoverPrinter m_printer{*this};

    // Window half: layout and translation.
    bool OnInitDialog() override;
    void TranslateControls();
    bool OnEraseBackground(platform::DeviceContext& dc) override;
    void OnMouseDown(const platform::MouseEvent& e) override;
    bool OnPreTranslateKey(const platform::KeyEvent& e) override;
    void OnCommand(int id, int code, platform::Window& from) override;
    std::optional<uint32_t> OnBackgroundBrush(platform::Window& from) override;
    void OnDestroy() override;

    // Window half: commands.
    void OnCloseButton();
    void OnSelectImage();
    void OnPaperClicked();
    // False when the file is of no known type or could not be read.
    bool OpenImageFile(const std::wstring& path, bool remember, bool second);
    void FillTemplateCombo();
    void RefreshPaper();
    void OnTemplateSelChange();
    void OnRotate();
    void OnPaste();
    void OnClear();
    void OnEditTemplates();
    // The paper canvas's dropped files: one file to open, or one of several
    // for the batch list (`position` first, middle or last).
    void OnLoadImageMessage(const std::wstring& path);
    void OnBatchListMessage(const std::wstring& path, DropPosition position);
    void OnPaperOpenFile(const std::wstring& path) override { OnLoadImageMessage(path); }
    void OnPaperBatchFile(const std::wstring& path, DropPosition position) override {
        OnBatchListMessage(path, position);
    }
    // The dialogs of the settings, second image and batch tiles, and the
    // batch print (src/app/main_dialogs.cpp).
    void OnSettings();
    void OnSecondImage();
    void OnBatchPrintButton();
    void OnBatchPrint();
    // What the status line shows, in the current language.
    void ShowCoverStatus(CoverStatus status);

    // The About dialog and the update check (main_about.cpp,
    // main_update_check.cpp).
    void OnAbout();
    void StartUpdateCheck();
    void QueueUpdateStep(UpdateStep step);
    void RunUpdateSteps();
    void RunUpdateStep(const UpdateStep& step);
    void OfferUpdate();
    void StopUpdateCheck();
    void OnTimer(int timerId) override;
    std::thread m_pUpdateThread;
    std::unique_ptr<platform::HttpClient> m_updateClient;
    std::deque<UpdateStep> m_updateSteps;  // waiting until this window's loop is innermost
    bool m_updateStepsClosed = false;
    bool m_runningUpdateSteps = false;

    CPaper m_paper;
    CHeaderControl m_titleHeader;
    CHeaderControl m_statusHeader;
    std::array<CTile, 12> m_tiles;  // the eleven command tiles and the power tile
    CModernUIComboBox m_templateCombo;
    CoverStatus m_coverStatus = CoverStatus::NoImage;

  private:
    // The tile of control `id`, or null.
    CTile* TileOf(int id);
    // The selected template index inside the list, -1 for an empty list.
    int ClampedTemplate(int index) const;
    // Shows m_selectedTemplate in the combo box and on the canvas.
    void ApplySelectedTemplate();
    void StartBatchPrint();
};

// Keeps the folder of an opened cover as "Paths"/"LastUsed", where the image
// file dialog starts.
void RememberLastUsedPath(const std::wstring& path);
