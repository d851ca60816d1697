// The main window. This header holds its printing half (the page layout,
// the cover drawing, the print job and the print preview, with the members
// they keep) and its window half (the controls, their layout and the
// commands, in src/app/main_*.cpp). Printing reaches the user only through
// PrintWindowHooks (the program's message box unless a test puts its own in
// place), so that tests can drive the printing half without a window.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/cover_status.h"
#include "controls/combo_box.h"
#include "controls/header_control.h"
#include "controls/tile.h"
#include "platform/ui/dialog.h"

#include "platform/gfx/geometry.h"
#include "platform/image/kit.h"
#include "platform/print/device_mode.h"
#include "platform/print/printer.h"
#include "printing/cover_layout.h"
#include "printing/paper.h"
#include "printing/print_info.h"
#include "printing/print_messages.h"
#include "printing/print_target.h"

class CViewPrintPreview;

class CMainDialog : public platform::Dialog, public CPaperOwner {
  public:
    // Made on the stack by start-up and run with DoModal.
    CMainDialog();
    ~CMainDialog() override;

    // Page layout.
    void BeginPrinting(const PrintTarget& dc, CPrintInfo* info);
    void CalcCoverRect(const PrintTarget& dc, int templateIndex, CoverLayout& layout,
                       bool isSecond);

    // Cover drawing. False when a cover could not be drawn (no memory for a
    // disc label's mask): the job is then aborted.
    bool PrintPage(const PrintTarget& dc, CPrintInfo* info);
    bool DrawCover(int holeSize, const CxImage& image, int templateIndex, const PrintTarget& dc,
                   CPrintInfo* info, const platform::Rect& cover);

    // The print job: the selected template's printer settings, the print
    // dialog and one page.
    void OnPrint();
    // Writes the selected template's printer settings into `mode` for a job
    // on `printer`; for a disc-tray template also learns the tray letter.
    void PrepareDeviceMode(const platform::Printer& printer, platform::DeviceMode& mode);

    // The print preview: hides the program's main window (platform's
    // MainWindow) and shows the sheet in a window of its own, which is the
    // main window until it closes. While one is open, only brings it to the
    // front.
    void OnPrintPreview();

    PrintWindowHooks& Hooks() { return m_printHooks ? *m_printHooks : m_messageHooks; }

    PrintWindowHooks* m_printHooks = nullptr;  // null: the program's message box
    MessageBoxPrintHooks m_messageHooks;

    int m_selectedTemplate = 0;
    std::wstring m_coverFileName;  // the file-name part of the main image's path

    platform::Point m_printOffset;
    platform::Size m_pageSize;
    platform::Size m_printableSize;
    int m_halfPageHeight = 0;
    CoverLayout m_frontLayout;
    CoverLayout m_secondLayout;
    bool m_printAreaWarned = false;
    bool m_previewOpen = false;
    // The last preview; hidden, not destroyed, when it ends, because it ends
    // inside its own handlers. The next preview replaces it.
    std::unique_ptr<CViewPrintPreview> m_preview;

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
    // The paper canvas's messages: one dropped file, or one of several
    // (`position` 0 first, 1 middle, 2 last); the path is in DroppedFilePath.
    int OnLoadImageMessage(int position);
    int OnBatchListMessage(int position);
    void OnPaperMessage(int message, int wParam) override;
    // What the status line shows, in the current language.
    void ShowCoverStatus(CoverStatus status);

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

// The number of the printer's disc-tray paper (its place in the printer's
// list), or -1; fills DiscTrayPaperName when one is found.
int FindDiscTrayPaper(const platform::Printer& printer);
