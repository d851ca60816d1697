// The printing half of the main window: the page layout, the cover drawing,
// the print job and the print preview, with what they keep from one step to
// the next. The window it serves tells it the selected template and the
// cover's file name through CoverPrinterSource; the pictures, the template
// list and the program-wide values it reads directly. It reaches the user
// only through PrintWindowHooks (the program's message box unless a test
// puts its own in place).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/image/kit.h"
#include "platform/print/device_mode.h"
#include "platform/print/printer.h"
#include "printing/cover_geometry.h"
#include "printing/cover_layout.h"
#include "printing/print_info.h"
#include "printing/print_messages.h"
#include "printing/print_target.h"

class CViewPrintPreview;
namespace platform {
class PrinterDeviceContext;
}

// What printing asks of the window it prints for.
class CoverPrinterSource {
  public:
    // The template index of the main cover, as the window shows it.
    virtual int SelectedTemplate() const = 0;
    // The file-name part of the main image's path; the default job name.
    virtual std::wstring CoverFileName() const = 0;

  protected:
    ~CoverPrinterSource() = default;
};

class CoverPrinter {
  public:
    explicit CoverPrinter(const CoverPrinterSource& source);
    ~CoverPrinter();

    // Page layout.
    void BeginPrinting(const PrintTarget& dc, CPrintInfo* info);
    void CalcCoverRect(const PrintTarget& dc, int templateIndex, CoverLayout& layout,
                       bool isSecond);

    // Cover drawing. False when a cover could not be drawn (no memory for a
    // disc label's mask): the job is then aborted.
    bool PrintPage(const PrintTarget& dc, CPrintInfo* info);
    // `exact`: the cover's place to a fraction of a unit (the layout's), where
    // a printed page puts the picture; `cover` itself when null.
    bool DrawCover(int holeSize, const CxImage& image, int templateIndex, const PrintTarget& dc,
                   CPrintInfo* info, const platform::Rect& cover,
                   const ExactPlace* exact = nullptr);

    // The print job: the selected template's printer settings, the print
    // dialog and one page.
    void OnPrint();
    // Writes the selected template's printer settings into `mode` for a job
    // on `printer`; for a disc-tray template also learns the tray letter
    // (LearnTrayLetter), which a job keeps only when it goes to `printer`.
    void PrepareDeviceMode(const platform::Printer& printer, platform::DeviceMode& mode);

    // The tray letter of `printer`'s disc-tray paper becomes OptCurrentTray
    // and moves every disc-tray template to its family's place, in memory:
    // what was learnt from another printer is put back first.
    void LearnTrayLetter(const platform::Printer& printer);
    // Puts back the letter, the tray paper's name and the templates' places
    // as they were before the last printer was learnt from.
    void PutBackTrayLetter();
    // Saves the template file when the learnt letter moved templates; false
    // when it could not be written (the old letter then stays remembered).
    bool KeepTrayLetter();
    // Ends a job's learning: what came from a printer other than
    // `jobPrinter` is put back and `jobPrinter`'s learnt instead, then kept.
    void SettleTrayLetter(const std::string& jobPrinter);

    // The batch print: runs the batch dialog through `runDialog`, which
    // gets the main cover's template as the batch's fixed template, may
    // change it and answers true for Print Batch; then one print dialog and
    // one job with a page for every image of BatchImageList that loads. A
    // page that fails is left out and the job goes on; the hooks then name
    // those pictures once, after the job. The main window's cover and
    // template are the same afterwards, whichever way it ends.
    using BatchDialogRun = std::function<bool(int& templateIndex)>;
    void OnBatchPrint(const BatchDialogRun& runDialog);

    // The print preview: hides the program's main window (platform's
    // MainWindow) and shows the sheet in a window of its own, which is the
    // main window until it closes. While one is open, only brings it to the
    // front.
    void OnPrintPreview();

    // Takes out of `mode` what a disc-tray job put in (the tray paper, a disc
    // page or the page disc media needed, the disc source and media type);
    // the user's own choices stay.
    void LeaveDiscTray(const platform::Printer& printer, platform::DeviceMode& mode) const;

    PrintWindowHooks& Hooks() { return m_printHooks ? *m_printHooks : m_messageHooks; }

    PrintWindowHooks* m_printHooks = nullptr;  // null: the program's message box
    // Told when a started job begins to be made (true) and when it has been
    // sent or dropped (false), so the window can show that it is printing.
    std::function<void(bool printing)> m_showPrinting;
    // Told whenever the tray letter and the disc-tray templates' places
    // change (learnt from a printer, put back, or the old letter kept), so
    // the window can draw what shows them again whole.
    std::function<void()> m_trayPlacesChanged;
    MessageBoxPrintHooks m_messageHooks;

    platform::Point m_printOffset;
    platform::Size m_pageSize;
    platform::Size m_printableSize;
    int m_halfPageHeight = 0;
    CoverLayout m_frontLayout;
    CoverLayout m_secondLayout;
    bool m_printAreaWarned = false;
    // Covers drawn on the printer pages of the job being made: they count
    // (OptNrCoversPrinted) once the job has reached the printer.
    int m_coversDrawn = 0;
    bool m_previewOpen = false;
    // The page the disc media of the last disc-tray job needed; a plain
    // cover goes back to the user's paper.
    std::string m_discMediaPaper;
    // The last preview; hidden, not destroyed, when it ends, because it ends
    // inside its own handlers. The next preview replaces it.
    std::unique_ptr<CViewPrintPreview> m_preview;

  private:
    // The main cover on the page and its template: the window's, or the
    // batch's image while a batch prints, so that the window's own cover
    // never changes under it.
    int PrintedTemplate() const {
        return m_batchTemplate ? *m_batchTemplate : m_source.SelectedTemplate();
    }
    const CxImage& PrintedImage() const;
    // The sheet carries the second image: it is loaded and so is the main
    // cover (a batch's images load page by page, after the layout).
    bool PrintsSecondCover() const;
    // The job's name: the masked name, or the main window's file's.
    std::wstring JobName() const;
    // A page of `printer` drawn on `dc`; on a disc page a disc-tray template
    // is centred.
    static PrintTarget TargetOn(platform::DeviceContext& dc,
                                const platform::PrinterDeviceContext& printer);
    // A disc-tray job's paper, slot and media on `printer` (its DiscWayOf).
    static void SetDiscWay(const platform::Printer& printer, platform::DeviceMode& mode);
    // Lifts the printer's constraints from `mode`; a disc job keeps its
    // disc media and gives up the paper.
    void ResolveChoices(const platform::Printer& printer, platform::DeviceMode& mode, bool disc);
    // A batch's job on a printer chosen in its dialog: the paper and the
    // options carried over, the way to the disc for a tray batch, or none.
    void PrepareBatchMode(const platform::Printer& printer, platform::DeviceMode& mode,
                          bool trayBatch);
    // Ends a started job: sent when every page succeeded, else dropped.
    // Its covers count once the printer has them; a document that could not
    // be finished or sent is told, naming `pictures` (those on its pages).
    // The window stops showing the job. True when the job went out (or had
    // no page to send).
    bool EndJob(platform::PrinterDeviceContext& printer, bool success,
                const std::vector<std::wstring>& pictures);
    void ShowPrinting(bool printing) {
        if (m_showPrinting)
            m_showPrinting(printing);
    }
    void TrayPlacesChanged() const {
        if (m_trayPlacesChanged)
            m_trayPlacesChanged();
    }
    // The pictures of a batch that loaded, in list order, and those of them
    // whose page failed and was left out.
    struct BatchPages {
        std::vector<std::wstring> drawn;
        std::vector<std::wstring> unprinted;
    };
    // The batch's pages, between StartDoc and EndDoc.
    BatchPages PrintBatchPages(platform::PrinterDeviceContext& printer, CPrintInfo& info);
    // One page of the batch's current picture; false when it failed and is
    // not in the document.
    bool PrintBatchPage(platform::PrinterDeviceContext& printer, CPrintInfo& info);

    // What the job knew before it learnt from `printer`.
    struct TrayLearning {
        std::string printer;
        std::wstring tray;                              // OptCurrentTray
        std::wstring paperName;                         // DiscTrayPaperName
        std::vector<std::pair<double, double>> places;  // X and Y of every template
        bool moved = false;                             // templates moved since
    };

    const CoverPrinterSource& m_source;
    std::optional<TrayLearning> m_trayLearning;
    std::optional<int> m_batchTemplate;  // set while a batch prints
    CxImage m_batchImage;
};

// How a disc-tray template reaches the disc on a printer, the first that
// the printer offers: a tray paper (a page of the tray, whose name gives the
// tray letter), a disc page (a page of the disc's own face: the label is
// centred on it), a disc media type (on a page its constraints allow; the
// label at the template's own place), or none of them (the template's place
// on the user's paper).
enum class DiscWay { TrayPaper, DiscPage, DiscMedia, None };
DiscWay DiscWayOf(const platform::Printer& printer);

// The number of the printer's disc-tray paper (its place in the printer's
// list), or -1; fills DiscTrayPaperName when one is found.
int FindDiscTrayPaper(const platform::Printer& printer);
