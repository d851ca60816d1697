#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "config/options.h"
#include "platform/print/choice_map.h"
#include "platform/print/constraints.h"
#include "platform/print/disc_pages.h"
#include "platform/print/printer_device_context.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "platform/ui/loop.h"
#include "printing/cover_printer.h"
#include "printing/print_dialog.h"
#include "printing/print_values.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"

#ifdef PLAKATO_TEST_HOOKS
namespace {

// Tests that watch the window or change files while a job is made hold the
// job, its pages drawn, until the file PLAKATO_TEST_HOLD_PRINT names exists
// (two minutes at most); that name with ".held" after it is made when the
// hold begins.
void HoldWhileTestAsks() {
    const char* gate = std::getenv("PLAKATO_TEST_HOLD_PRINT");
    if (!gate)
        return;
    if (std::FILE* held = std::fopen((std::string(gate) + ".held").c_str(), "w"))
        std::fclose(held);
    for (int i = 0; i < 12000 && access(gate, F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace
#endif

int FindDiscTrayPaper(const platform::Printer& printer) {
    const platform::Paper* paper = platform::FindDiscTrayPaper(printer);
    if (!paper)
        return -1;
    DiscTrayPaperName = paper->name;
    return (int)(paper - printer.papers.data());
}

void CoverPrinter::LearnTrayLetter(const platform::Printer& printer) {
    // What the job knew before, to put back should it go elsewhere.
    if (m_trayLearning && m_trayLearning->printer != printer.name)
        PutBackTrayLetter();
    if (!m_trayLearning) {
        TrayLearning before{printer.name, OptCurrentTray, DiscTrayPaperName, {}};
        for (const CoverTemplate& t : TemplateList.m_templates)
            before.places.emplace_back(t.X, t.Y);
        m_trayLearning = std::move(before);
    }
    if (::FindDiscTrayPaper(printer) < 0)
        return;

    // A tray letter other than the remembered one moves every disc-tray
    // template to that family's place. A name without a letter, or a letter
    // of no known family, teaches nothing: the templates stay where the
    // remembered letter put them.
    const std::wstring letter = TrayLetter(DiscTrayPaperName);
    if (letter.empty() || letter == OptCurrentTray)
        return;
    const std::wstring remembered = OptCurrentTray;
    OptCurrentTray = letter;
    if (MoveDiscTrayTemplates(FindDiscTrayGroup())) {
        m_trayLearning->moved = true;
        TrayPlacesChanged();
    } else {
        OptCurrentTray = remembered;
    }
}

void CoverPrinter::PutBackTrayLetter() {
    if (!m_trayLearning)
        return;
    TrayLearning& before = *m_trayLearning;
    OptCurrentTray = before.tray;
    DiscTrayPaperName = before.paperName;
    auto& templates = TemplateList.m_templates;
    if (templates.size() == before.places.size())
        for (size_t i = 0; i < templates.size(); ++i)
            std::tie(templates[i].X, templates[i].Y) = before.places[i];
    const bool moved = before.moved;
    m_trayLearning.reset();
    if (moved)
        TrayPlacesChanged();
}

bool CoverPrinter::KeepTrayLetter() {
    if (!m_trayLearning)
        return true;
    const TrayLearning before = *m_trayLearning;
    m_trayLearning.reset();
    if (!before.moved || WriteTemplateFile())
        return true;
    // Unsaved, the file would hold the old places under the new letter at
    // the next start: keep the old letter, so the next tray print saves again.
    OptCurrentTray = before.tray;
    TrayPlacesChanged();
    return false;
}

void CoverPrinter::SettleTrayLetter(const std::string& jobPrinter) {
    if (m_trayLearning && m_trayLearning->printer != jobPrinter) {
        // Prepared for a printer the job does not go to (the dialog could
        // not describe the chosen one): learn from the job's own.
        PutBackTrayLetter();
        if (std::optional<platform::Printer> p = platform::LoadPrinter(jobPrinter))
            LearnTrayLetter(*p);
    }
    KeepTrayLetter();
}

void CoverPrinter::LeaveDiscTray(const platform::Printer& printer,
                                 platform::DeviceMode& mode) const {
    const platform::Paper* tray = platform::FindDiscTrayPaper(printer);
    const platform::Paper* paper = mode.paper ? printer.FindPaper(*mode.paper) : nullptr;
    if (paper &&
        (paper == tray || platform::IsDiscPage(*paper) || paper->keyword == m_discMediaPaper))
        mode.paper.reset();
    if (mode.defaultSource == platform::kSourceDiscTray)
        mode.defaultSource.reset();
    if (mode.mediaType == platform::kMediaDiscTray)
        mode.mediaType.reset();
}

void CoverPrinter::PrepareDeviceMode(const platform::Printer& printer, platform::DeviceMode& mode) {
    const auto& templates = TemplateList.m_templates;
    const int selected = PrintedTemplate();
    if (selected < 0 || selected >= (int)templates.size())
        return;  // nothing to take the settings from: the dialog shows them as they are
    const CoverTemplate t = templates[selected];

    if (t.Tray != 0) {
        LearnTrayLetter(printer);
        SetDiscWay(printer, mode);
    } else {
        LeaveDiscTray(printer, mode);
        if (t.PaperSource != -1)
            mode.defaultSource = t.PaperSource;
        if (t.MediaType != -1)
            mode.mediaType = t.MediaType;
    }
    mode.orientation = platform::kOrientationPortrait;
    if (t.PrintQuality != 0)
        mode.printQuality = t.PrintQuality;
    ResolveChoices(printer, mode, t.Tray != 0);
}

void CoverPrinter::SetDiscWay(const platform::Printer& printer, platform::DeviceMode& mode) {
    switch (DiscWayOf(printer)) {
        case DiscWay::TrayPaper:
            mode.paper = platform::FindDiscTrayPaper(printer)->keyword;
            break;
        case DiscWay::DiscPage:
            // The page is the disc itself: no tray place to learn.
            mode.paper = platform::FindDiscPage(printer)->keyword;
            break;
        case DiscWay::DiscMedia:
        case DiscWay::None:
            // The paper is the user's, unless the disc media forbids it
            // (ResolveChoices).
            break;
    }
    // The printer's disc slot and disc media, where it has them.
    mode.defaultSource = platform::kSourceDiscTray;
    mode.mediaType = platform::kMediaDiscTray;
}

void CoverPrinter::ResolveChoices(const platform::Printer& printer, platform::DeviceMode& mode,
                                  bool disc) {
    // The dialog opens on choices the printer allows together. For a disc
    // the disc media stays and the paper gives way: a printer that prints
    // discs only on a page of its choosing gets that page.
    const std::optional<std::string> before = mode.paper;
    platform::ResolveConflicts(printer, mode, disc ? "MediaType" : "PageSize");
    if (disc && mode.paper != before && mode.paper)
        m_discMediaPaper = *mode.paper;
}

DiscWay DiscWayOf(const platform::Printer& printer) {
    if (platform::FindDiscTrayPaper(printer))
        return DiscWay::TrayPaper;
    if (platform::FindDiscPage(printer))
        return DiscWay::DiscPage;
    if (platform::MediaTypeForNumber(printer, platform::kMediaDiscTray))
        return DiscWay::DiscMedia;
    return DiscWay::None;
}

void CoverPrinter::OnPrint() {
    platform::PrintDialog::Preparation prepareFor;
    if (GlobalPrintDialog.GetDefaults())
        if (platform::DeviceMode* mode = GlobalPrintDialog.GetDevMode()) {
            // Another printer chosen in the dialog is prepared from the
            // device mode as the last job left it, never from what was
            // prepared for this one: its paper, tray and options are its own.
            const platform::DeviceMode carried = *mode;
            const std::string held = GlobalPrintDialog.printerName();
            if (std::optional<platform::Printer> printer = GlobalPrintDialog.LoadCurrentPrinter())
                PrepareDeviceMode(*printer, *mode);
            prepareFor = [this, carried, held](const platform::Printer& printer) {
                platform::DeviceMode mode = carried;
                if (printer.name != held)
                    mode.paper.reset();  // a paper of the other printer
                PrepareDeviceMode(printer, mode);
                return mode;
            };
        }

    int answer = platform::kDialogCancel;
    {
        platform::ModalRunScope gtkDialog(nullptr);
        answer = GlobalPrintDialog.DoModal(nullptr, prepareFor);
    }
    // The tray letter and the templates' places are those of the printer
    // the job goes to (the one the dialog still holds when cancelled), and
    // only they are saved.
    SettleTrayLetter(GlobalPrintDialog.printerName());
    if (answer != platform::kDialogOk)
        return;

    std::unique_ptr<platform::PrinterDeviceContext> printer = GlobalPrintDialog.CreatePrinterDC();
    if (!printer)
        return;  // the chosen printer is gone: nothing was started
    CPrintInfo info;
    info.m_rectDraw = {0, 0, printer->caps().printableWidth, printer->caps().printableHeight};

    m_coversDrawn = 0;
    bool success = printer->StartDoc(JobName()) > 0;
    ShowPrinting(true);
    if (success) {
        // The layout reads the printer's capabilities only; pages are drawn
        // on the printer's page context.
        platform::DeviceContext measure = platform::DeviceContext::CreateMemory(1, 1);
        BeginPrinting(TargetOn(measure, *printer), &info);
        for (int p = info.m_minPage; p <= info.m_maxPage && success; ++p) {
            success = printer->StartPage() > 0 && printer->page();
            if (!success)
                break;
            info.m_nCurPage = p;
            success = PrintPage(TargetOn(*printer->page(), *printer), &info);
            success = printer->EndPage() > 0 && success;
        }
    }
    // The picture on the page, by its path as a batch's pictures are.
    std::vector<std::wstring> pictures;
    if (!CoverImagePath.empty())
        pictures.push_back(CoverImagePath);
    EndJob(*printer, success, pictures);
}

std::wstring CoverPrinter::JobName() const {
    return OptMaskPrintJobName != 0 ? OptPrintJobName
                                    : platform::Format(L"Plakato - %s", m_source.CoverFileName());
}

PrintTarget CoverPrinter::TargetOn(platform::DeviceContext& dc,
                                   const platform::PrinterDeviceContext& printer) {
    return PrintTarget{dc, printer.caps(), platform::IsDiscPage(printer.paper())};
}

bool CoverPrinter::EndJob(platform::PrinterDeviceContext& printer, bool success,
                          const std::vector<std::wstring>& pictures) {
    m_printAreaWarned = false;
    const int covers = std::exchange(m_coversDrawn, 0);
    if (!success) {
        printer.AbortDoc();
        ShowPrinting(false);
        return false;
    }
    // Finishing the document (its pictures copied in) and handing it to the
    // printer take a while for a large picture: the window goes on painting.
    int sent = 0;
    platform::RunOffUi([&printer, &sent] {
#ifdef PLAKATO_TEST_HOOKS
        HoldWhileTestAsks();
#endif
        sent = printer.EndDoc();
    });
    ShowPrinting(false);
    if (sent <= 0) {
        // The pages were drawn, but none of them reaches the paper.
        Hooks().ReportJobFailure(pictures, platform::FromUtf8(printer.error()));
        return false;
    }
    OptNrCoversPrinted += covers;
    return true;
}
