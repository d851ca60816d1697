// The main window's tiles that open dialogs of their own: settings, the
// second image and batch printing.
#include "app/dialogs/batch_printing_dialog.h"
#include "app/main_window/main_dialog.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/second_image_dialog.h"
#include "config/language_table.h"
#include "printing/print_values.h"

void CMainDialog::OnSettings() {
    const int language = LanguageTable.CurrentLanguage();
    COptionsDialog dialog;
    dialog.DoModal();
    m_paper.Invalidate();
    if (LanguageTable.CurrentLanguage() != language) {
        TranslateControls();
        FillTemplateCombo();
    }
}

void CMainDialog::OnSecondImage() {
    CSecondImageDialog dialog;
    dialog.DoModal();
    if (ImageHasPixels(SecondImage)) {
        m_paper.m_pSecondImage = &SecondImage;
        m_paper.m_secondTemplate = SecondTemplateIndex;
    } else {
        // Cleared in the dialog: the canvas must not keep showing it.
        m_paper.m_pSecondImage = nullptr;
    }
    m_paper.Invalidate();
}

void CMainDialog::OnBatchPrintButton() {
    OnBatchPrint();
}

void CMainDialog::OnBatchPrint() {
    m_printer.OnBatchPrint([](int& templateIndex) {
        CBatchPrintingDialog dialog;
        dialog.m_template = templateIndex;
        dialog.m_firstVisible = 0;
        if (dialog.DoModal() != platform::kIdOk) {
            return false;
        }
        templateIndex = dialog.m_template;
        return true;
    });
}
