// The batch print: one job with a page for every image of the batch list,
// each laid out and drawn like a single print.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/options.h"
#include "platform/print/printer_device_context.h"
#include "platform/ui/loop.h"
#include "printing/cover_printer.h"
#include "printing/print_dialog.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"
#include "templates/image_helpers.h"

namespace {

// While it lives, pages show the batch's image and template; the window's
// cover comes back on every way out.
class BatchScope {
  public:
    BatchScope(std::optional<int>& batchTemplate, CxImage& batchImage, int templateIndex)
        : batchTemplate_(batchTemplate), batchImage_(batchImage) {
        batchTemplate_ = templateIndex;
    }
    ~BatchScope() {
        batchTemplate_.reset();
        ClearImage(batchImage_);
    }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

  private:
    std::optional<int>& batchTemplate_;
    CxImage& batchImage_;
};

bool IsTrayTemplate(int index) {
    const auto& templates = TemplateList.m_templates;
    return index >= 0 && index < static_cast<int>(templates.size()) &&
           templates[static_cast<size_t>(index)].Tray != 0;
}

}  // namespace

const CxImage& CoverPrinter::PrintedImage() const {
    return m_batchTemplate ? m_batchImage : CoverImage;
}

void CoverPrinter::OnBatchPrint(const BatchDialogRun& runDialog) {
    // The image the main window shows is the first of an empty batch.
    if (BatchImageList.empty() && !CoverImagePath.empty())
        BatchImageList.push_back(CoverImagePath);

    int batchTemplate = m_source.SelectedTemplate();
    if (!runDialog(batchTemplate))
        return;
    BatchScope scope(m_batchTemplate, m_batchImage, batchTemplate);

    // The dialog shows the printer as the last job left it, but a disc-tray
    // job's tray must not carry over to a batch of plain covers.
    const bool trayBatch = BatchUseFixedTemplate == 1 && IsTrayTemplate(batchTemplate);
    platform::PrintDialog::Preparation prepareFor;
    if (GlobalPrintDialog.GetDefaults())
        if (platform::DeviceMode* mode = GlobalPrintDialog.GetDevMode()) {
            if (!trayBatch)
                if (std::optional<platform::Printer> held = GlobalPrintDialog.LoadCurrentPrinter())
                    LeaveDiscTray(*held, *mode);
            // Another printer chosen in the dialog gets its own paper, and
            // for a tray batch its own way to the disc, as a single print
            // would.
            const platform::DeviceMode carried = *mode;
            const std::string held = GlobalPrintDialog.printerName();
            prepareFor = [this, carried, held, trayBatch](const platform::Printer& printer) {
                platform::DeviceMode mode = carried;
                if (printer.name != held)
                    mode.paper.reset();  // a paper of the other printer
                PrepareBatchMode(printer, mode, trayBatch);
                return mode;
            };
        }

    int answer = platform::kDialogCancel;
    {
        // The print dialog is GTK's own: no step of the update check may
        // show itself over it.
        platform::ModalRunScope gtkDialog(nullptr);
        answer = GlobalPrintDialog.DoModal(nullptr, prepareFor);
    }
    if (answer != platform::kDialogOk)
        return;
    std::unique_ptr<platform::PrinterDeviceContext> printer = GlobalPrintDialog.CreatePrinterDC();
    if (!printer)
        return;  // the chosen printer is gone: nothing was started
    CPrintInfo info;
    info.m_rectDraw = {0, 0, printer->caps().printableWidth, printer->caps().printableHeight};

    // Named after the main window's image, not a batch image.
    m_coversDrawn = 0;
    const bool started = printer->StartDoc(JobName()) > 0;
    BatchPages pages;
    ShowPrinting(true);
    if (started)
        pages = PrintBatchPages(*printer, info);
    // A job that did not go out has named all its pictures itself.
    if (EndJob(*printer, started, pages.drawn) && !pages.unprinted.empty())
        Hooks().ReportUnprintedPictures(pages.unprinted);
}

void CoverPrinter::PrepareBatchMode(const platform::Printer& printer, platform::DeviceMode& mode,
                                    bool trayBatch) {
    // No template's settings, as on the printer the dialog opens on: only
    // the way to the disc, or none of it.
    if (trayBatch)
        SetDiscWay(printer, mode);
    else
        LeaveDiscTray(printer, mode);
    ResolveChoices(printer, mode, trayBatch);
}

CoverPrinter::BatchPages CoverPrinter::PrintBatchPages(platform::PrinterDeviceContext& printer,
                                                       CPrintInfo& info) {
    // The layout reads the printer's capabilities only; pages are drawn on
    // the printer's page context.
    platform::DeviceContext measure = platform::DeviceContext::CreateMemory(1, 1);
    const PrintTarget layoutTarget = TargetOn(measure, printer);
    BeginPrinting(layoutTarget, &info);
    BatchPages pages;
    if (TemplateList.m_templates.empty())
        return pages;  // no template to place a cover with: no page

    for (const std::wstring& path : BatchImageList) {
        const int type = GetImageType(path);
        if (type == IMAGE_TYPE_UNKNOWN)
            continue;
        // A large picture takes a while to read: the window goes on painting.
        bool read = false;
        platform::RunOffUi([&] { read = ReadImageFile(m_batchImage, path, type); });
        if (!read)
            continue;
        if (OptAutoRotate != 0)
            AutoRotateImage(m_batchImage);
        if (BatchUseFixedTemplate == 0) {
            // The warning stays once per batch: m_printAreaWarned is kept.
            m_batchTemplate = AutoDetectTemplate(m_batchImage);
            CalcCoverRect(layoutTarget, *m_batchTemplate, m_frontLayout, false);
        }
        // A page that fails is left out; the pages printed so far and the
        // pictures after it still go out in this job. Its covers never reach
        // the printer.
        pages.drawn.push_back(path);
        const int covers = m_coversDrawn;
        if (!PrintBatchPage(printer, info)) {
            m_coversDrawn = covers;
            pages.unprinted.push_back(path);
        }
    }
    return pages;
}

bool CoverPrinter::PrintBatchPage(platform::PrinterDeviceContext& printer, CPrintInfo& info) {
    if (printer.StartPage() <= 0)
        return false;
    if (!printer.page()) {
        printer.DropPage();
        return false;
    }
    info.m_nCurPage = 1;
    if (!PrintPage(TargetOn(*printer.page(), printer), &info)) {
        printer.DropPage();  // half a cover must not go out
        return false;
    }
    return printer.EndPage() > 0;
}
