#include <memory>
#include <optional>

#include "config/options.h"
#include "platform/print/choice_map.h"
#include "platform/print/printer_device_context.h"
#include "platform/text/format.h"
#include "printing/cover_printer.h"
#include "printing/print_dialog.h"
#include "printing/print_values.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"

int FindDiscTrayPaper(const platform::Printer& printer) {
    const platform::Paper* paper = platform::FindDiscTrayPaper(printer);
    if (!paper)
        return -1;
    DiscTrayPaperName = paper->name;
    return (int)(paper - printer.papers.data());
}

namespace {

// A tray letter other than the remembered one moves every disc-tray
// template to that family's place, saved once. A name without a letter, or
// a letter of no known family, teaches nothing: the templates stay where the
// remembered letter put them.
void LearnTrayLetter(const std::wstring& letter) {
    if (letter.empty() || letter == OptCurrentTray)
        return;
    const std::wstring remembered = OptCurrentTray;
    OptCurrentTray = letter;
    if (!MoveDiscTrayTemplates(FindDiscTrayGroup())) {
        OptCurrentTray = remembered;
        return;
    }
    // Unsaved, the file would hold the old places under the new letter at
    // the next start: keep the old letter, so the next tray print saves again.
    if (!WriteTemplateFile())
        OptCurrentTray = remembered;
}

}  // namespace

void CoverPrinter::PrepareDeviceMode(const platform::Printer& printer, platform::DeviceMode& mode) {
    const auto& templates = TemplateList.m_templates;
    const int selected = m_source.SelectedTemplate();
    if (selected < 0 || selected >= (int)templates.size())
        return;  // nothing to take the settings from: the dialog shows them as they are
    const CoverTemplate t = templates[selected];

    if (t.Tray != 0) {
        // The tray paper is looked for on the printer the job goes to.
        int number = ::FindDiscTrayPaper(printer);
        if (number >= 0) {
            mode.paper = printer.papers[number].keyword;
            LearnTrayLetter(TrayLetter(DiscTrayPaperName));
        }
        // Without a tray paper the user picks the paper in the dialog.
        mode.defaultSource = platform::kSourceDiscTray;
        mode.mediaType = platform::kMediaDiscTray;
    } else {
        // What a disc-tray job put in must not carry over to a plain cover;
        // the user's own choices do.
        const platform::Paper* tray = platform::FindDiscTrayPaper(printer);
        if (tray && mode.paper == tray->keyword)
            mode.paper.reset();
        if (mode.defaultSource == platform::kSourceDiscTray)
            mode.defaultSource.reset();
        if (mode.mediaType == platform::kMediaDiscTray)
            mode.mediaType.reset();
        if (t.PaperSource != -1)
            mode.defaultSource = t.PaperSource;
        if (t.MediaType != -1)
            mode.mediaType = t.MediaType;
    }
    mode.orientation = platform::kOrientationPortrait;
    if (t.PrintQuality != 0)
        mode.printQuality = t.PrintQuality;
}

void CoverPrinter::OnPrint() {
    if (GlobalPrintDialog.GetDefaults())
        if (platform::DeviceMode* mode = GlobalPrintDialog.GetDevMode())
            if (std::optional<platform::Printer> held = GlobalPrintDialog.LoadCurrentPrinter())
                PrepareDeviceMode(*held, *mode);

    if (GlobalPrintDialog.DoModal() != platform::kDialogOk)
        return;

    std::unique_ptr<platform::PrinterDeviceContext> printer = GlobalPrintDialog.CreatePrinterDC();
    if (!printer)
        return;  // the chosen printer is gone: nothing was started
    CPrintInfo info;
    info.m_rectDraw = {0, 0, printer->caps().printableWidth, printer->caps().printableHeight};

    std::wstring jobName = OptMaskPrintJobName != 0
                               ? OptPrintJobName
                               : platform::Format(L"Plakato - %s", m_source.CoverFileName());

    bool success = printer->StartDoc(jobName) > 0;
    if (success) {
        // The layout reads the printer's capabilities only; pages are drawn
        // on the printer's page context.
        platform::DeviceContext measure = platform::DeviceContext::CreateMemory(1, 1);
        BeginPrinting(PrintTarget{measure, printer->caps()}, &info);
        for (int p = info.m_minPage; p <= info.m_maxPage && success; ++p) {
            success = printer->StartPage() > 0 && printer->page();
            if (!success)
                break;
            info.m_nCurPage = p;
            success = PrintPage(PrintTarget{*printer->page(), printer->caps()}, &info);
            success = printer->EndPage() > 0 && success;
        }
    }

    m_printAreaWarned = false;
    if (success)
        printer->EndDoc();
    else
        printer->AbortDoc();
}
