// The template editor's printer lists: the paper sources and media types of
// the printer the program's print dialog holds (the last job's, else the
// default printer), the print qualities and the tray letters.
#include <optional>

#include "app/template_editor/format_edit_dialog.h"
#include "app/template_editor/format_edit_ids.h"
#include "config/language_table.h"
#include "config/options.h"
#include "platform/print/choice_map.h"
#include "platform/print/device_mode.h"
#include "printing/print_dialog.h"

namespace id = format_edit_id;

// Fills the four printer combo boxes of the template editor, and does nothing at all when any of
// them is missing. Media types and paper sources come from the printer that GlobalPrintDialog
// loads once GetDefaults succeeds. Each of their items carries the number the platform maps its
// keyword to. Print qualities carry negated platform quality constants. Each of these three lists
// ends with a printer-default item that starts selected, carrying -1 for media and sources and 0
// for quality. Tray letters carry no item data, and the stored current tray is selected when it is
// set.
void CFormatEditDialog::FillPrinterLists() {
    platform::ComboBox* media = Combo(id::kMediaType);
    platform::ComboBox* sources = Combo(id::kPaperSource);
    platform::ComboBox* quality = Combo(id::kQuality);
    platform::ComboBox* letters = Combo(id::kTrayLetter);
    if (!media || !sources || !quality || !letters) {
        return;
    }
    // 7035 is the built-in English "<printer default>"; in another language GetText gives its
    // translation, or the English text when the translation is empty.
    const std::wstring printerDefault = ::GetText(7035);

    // Without a printer both lists stay empty, not even the default there.
    std::optional<platform::Printer> printer;
    if (GlobalPrintDialog.GetDefaults()) {
        printer = GlobalPrintDialog.LoadCurrentPrinter();
    }
    if (printer) {
        for (const platform::PrinterChoice& choice : printer->mediaTypes) {
            int item = media->AddString(choice.text);
            media->SetItemData(item, platform::NumberForMediaType(*printer, choice.keyword));
        }
        int item = media->AddString(printerDefault);
        media->SetItemData(item, -1);
        media->SetCurSel(item);
        // A count of 1 means only the default item was added: the printer reports no media types,
        // so the list and its caption are disabled. The paper source list stays enabled even when
        // it is empty the same way.
        if (media->GetCount() == 1) {
            media->Enable(false);
            EnableItem(id::kMediaTypeCaption, false);
        }
        for (const platform::PrinterChoice& choice : printer->inputSlots) {
            int slot = sources->AddString(choice.text);
            sources->SetItemData(slot, platform::SourceForInputSlot(*printer, choice.keyword));
        }
        item = sources->AddString(printerDefault);
        sources->SetItemData(item, -1);
        sources->SetCurSel(item);
    }

    struct Quality {
        int text;
        int data;
    };
    // Each entry pairs a text id with the negated platform constant, so quality item data is
    // negative or 0, and 0 marks the printer default.
    const Quality qualities[] = {{7038, -platform::kQualityHigh},
                                 {7039, -platform::kQualityMedium},
                                 {7040, -platform::kQualityDraft}};
    for (const Quality& q : qualities) {
        int item = quality->AddString(::GetText(q.text));
        quality->SetItemData(item, q.data);
    }
    int item = quality->AddString(printerDefault);
    quality->SetItemData(item, 0);
    quality->SetCurSel(item);

    for (wchar_t letter : std::wstring_view(L"ABCDEFGHJK")) {
        letters->AddString(std::wstring(1, letter));
    }
    // With no stored tray, no letter is selected.
    if (!OptCurrentTray.empty()) {
        letters->SelectString(OptCurrentTray);
    }
}
