/*
 * Runs the settings dialog: ten check boxes tied one to one to global option integers through a
 * table, a job-name edit and a language list. The constructor copies the options into the boxes
 * and the name into m_jobName, OnInitDialog binds and fills the controls, and OnCommand routes
 * clicks and the list's selection change. Options and name are written back only in OnOkButton,
 * while a language choice goes to LanguageTable at once and so stays after Cancel.
 */
#include "app/dialogs/options_dialog.h"

#include "app/control_texts.h"
#include "app/dialogs/options_dialog_template.h"
#include "config/language_table.h"
#include "config/options.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/notify.h"

namespace {

using namespace options_id;

// The check boxes in member order and the option each stands for.
struct OptionBox {
    // The check box's control id; the box at the same index of m_checkBoxes is bound to it.
    int id;
    int* option;
};
// An index into this table is also the index into m_checkBoxes, so the constructor, OnInitDialog
// and OnOkButton walk both together. Any nonzero option shows as checked, and OK writes back
// exactly 1 or 0.
const std::array<OptionBox, 10> kCheckBoxes = {{
    {kAutoRotate, &OptAutoRotate},
    {kAutoDetectFormat, &OptAutoDetectFormat},
    {kMaskPrintJobName, &OptMaskPrintJobName},
    {kReloadOnStartup, &OptReloadOnStartup},
    {kCheckForPrintableArea, &OptCheckForPrintableArea},
    {kBatchMode, &OptBatchMode},
    {kDrawBorder, &OptDrawborder},
    {kCheckForUpdates, &OptCheckForUpdates},
    {kDrawCutAndFoldLines, &OptDrawCutAndFoldLines},
    {kRememberPosition, &OptRememberPosition},
}};
// The position of kMaskPrintJobName in kCheckBoxes (the third entry); it must move if that entry
// moves.
constexpr size_t kMaskBox = 2;

// OK and Cancel keep their captions in every language.
constexpr ControlText kTranslations[] = {
    {5026, kRememberPosition},
    {5008, kTitle},
    {5009, kAutoRotate},
    {5018, kAutoDetectFormat},
    {5016, kCheckForPrintableArea},
    {5010, kMaskPrintJobName},
    {5011, kReloadOnStartup},
    {5017, kBatchMode},
    {5019, kDrawBorder},
    {5024, kDrawCutAndFoldLines},
    {5025, kLanguageLabel},
    {5020, kCheckForUpdates},
};

}  // namespace

COptionsDialog::COptionsDialog() : CDarkDialog(OptionsDialogTemplate(), nullptr) {
    for (size_t i = 0; i < kCheckBoxes.size(); ++i) {
        m_checkBoxes[i].SetChecked(*kCheckBoxes[i].option != 0);
    }
    m_jobName = OptPrintJobName;
}

void COptionsDialog::TranslateControls() {
    SetControlTexts(*this, kTranslations);
}

bool COptionsDialog::OnInitDialog() {
    CDarkDialog::OnInitDialog();
    TranslateControls();

    BindItem(m_jobNameEdit, kJobName);
    BindItem(m_okButton, kOk);
    BindItem(m_cancelButton, kCancel);
    BindItem(m_closeButton, kClose);
    // Its hover shows only through the hover icon.
    SetUpCloseButton(m_closeButton, palette::kDarkBackground);

    // 12 points whatever the screen's scale.
    m_editFont = platform::Font::FromPointSize(120, L"Segoe UI");
    m_jobNameEdit.SetFont(m_editFont);
    SetUpDarkEdit(m_jobNameEdit);

    for (size_t i = 0; i < kCheckBoxes.size(); ++i) {
        BindItem(m_checkBoxes[i], kCheckBoxes[i].id);
    }

    BindItem(m_languageLabel, kLanguageLabel);
    m_languageLabel.m_fontSize = 120;
    m_languageLabel.m_fontName = L"Segoe UI";
    m_languageLabel.RecreateFont();

    BindItem(m_titleHeader, kTitle);
    BindItem(m_languageCombo, kLanguageCombo);
    // Name and flag share one index per language, so a list index is the language number that
    // OnLanguageSelChange hands to LanguageTable.
    for (int i = 0; i < kLanguageCount; ++i) {
        m_languageCombo.m_items.emplace_back(LanguageNativeNames[static_cast<size_t>(i)]);
        m_languageCombo.m_itemIcons.emplace_back(LanguageFlagImages[static_cast<size_t>(i)]);
    }
    const int language = LanguageTable.CurrentLanguage();
    // A current language outside the list leaves the list's selection as it was.
    if (language >= 0 && language < static_cast<int>(m_languageCombo.m_items.size())) {
        m_languageCombo.m_curSel = language;
    }
    m_languageCombo.Invalidate();

    // The name goes into the edit and is read straight back, so m_jobName holds what the edit
    // shows before masking decides whether the edit is read-only.
    ExchangeJobName(false);
    ExchangeJobName(true);
    ApplyJobNameReadOnly();
    return true;
}

void COptionsDialog::ExchangeJobName(bool fromControl) {
    if (fromControl) {
        m_jobName = m_jobNameEdit.Text();
        return;
    }
    platform::EditChangesHeld held;
    m_jobNameEdit.SetText(m_jobName);
}

void COptionsDialog::ApplyJobNameReadOnly() {
    m_jobNameEdit.SetReadOnly(!m_checkBoxes[kMaskBox].m_checked);
}

void COptionsDialog::OnCommand(int id, int code, platform::Window&) {
    // The language list answers only a selection change, and the other controls answer only
    // clicks; ids with no case here are ignored.
    if (id == kLanguageCombo) {
        if (code == platform::kSelChange) {
            OnLanguageSelChange();
        }
        return;
    }
    if (code != platform::kClicked) {
        return;
    }
    switch (id) {
        case kMaskPrintJobName:
            OnMaskPrintJobName();
            break;
        case kCancel:
        // The close button behaves like Cancel, so neither the options nor the name change.
        case kClose:
            OnCancelButton();
            break;
        case kOk:
            OnOkButton();
            break;
        default:
            break;
    }
}

void COptionsDialog::OnMaskPrintJobName() {
    ApplyJobNameReadOnly();
}

void COptionsDialog::OnLanguageSelChange() {
    // English when the language's file cannot be read; the list keeps the
    // chosen name.
    LanguageTable.SetLanguage(m_languageCombo.m_curSel);
    // The texts are set again in the new language and the whole dialog is repainted to show them.
    TranslateControls();
    Invalidate();
}

void COptionsDialog::OnOkButton() {
    // Taken also while the edit is read-only.
    ExchangeJobName(true);
    OptPrintJobName = m_jobName;
    for (size_t i = 0; i < kCheckBoxes.size(); ++i) {
        *kCheckBoxes[i].option = m_checkBoxes[i].m_checked ? 1 : 0;
    }
    EndDialog(platform::kIdOk);
}

void COptionsDialog::OnCancelButton() {
    EndDialog(platform::kIdCancel);
}
