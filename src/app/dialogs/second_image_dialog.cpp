/*
 * Runs the dialog for the second cover. It loads a picture from a file or the clipboard into the
 * global SecondImage, turns or clears it and picks its template, keeping SecondImagePath and
 * SecondTemplateIndex in step while the preview paper points at SecondImage. OptAutoRotate and
 * OptAutoDetectFormat decide turning and detection after each load or paste. The two match lists
 * become edit texts in the constructor and go back into MainCoverMatches and SecondCoverMatches
 * only in OnCloseButton, while the find-matching check writes its option at once.
 */
#include "app/dialogs/second_image_dialog.h"

#include "app/control_texts.h"
#include "app/dialogs/second_image_dialog_template.h"
#include "app/file_dialog/extended_file_dialog.h"
#include "app/layout_metrics.h"
#include "app/template_names.h"
#include "config/language_table.h"
#include "config/list_text.h"
#include "config/options.h"
#include "controls/scale.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/notify.h"
#include "printing/print_values.h"
#include "templates/image_helpers.h"

namespace {

using namespace second_id;

// Each entry pairs a text number of the language table with the control that shows it.
constexpr ControlText kTranslations[] = {
    {2000, kTitle}, {2001, kSelectImage},  {1009, kRotate},      {1010, kPaste},
    {1013, kClear}, {2002, kFindMatching}, {2003, kMatch1Label}, {2004, kMatch2Label},
};

// Text numbers of the two fixed status messages: no image, and a picture taken from the clipboard.
constexpr int kNoImageText = 1011;
constexpr int kClipboardText = 1012;

// Turns the wait cursor on for as long as it lives.
class WaitCursor {
  public:
    WaitCursor() { platform::Window::SetCursor(platform::Cursor::Wait); }
    // The destructor restores the arrow on every way out of the scope, including the early returns
    // in LoadSecondImage and OnPaste.
    ~WaitCursor() { platform::Window::SetCursor(platform::Cursor::Arrow); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The lists are joined into one text each for the edits; only OnCloseButton splits them back.
CSecondImageDialog::CSecondImageDialog() : CDarkDialog(SecondImageDialogTemplate(), nullptr) {
    m_match1Text = JoinList(MainCoverMatches);
    m_match2Text = JoinList(SecondCoverMatches);
}

bool CSecondImageDialog::OnInitDialog() {
    CDarkDialog::OnInitDialog();
    const MainLayoutMetrics m = ComputeMainLayoutMetrics(LayoutScale);

    BindItem(m_titleHeader, kTitle);
    BindItem(m_statusHeader, kStatus);
    m_statusHeader.m_rightAlign = true;
    m_statusHeader.m_pathEllipsis = true;
    m_statusHeader.m_fontName = L"Segoe UI Light";
    m_statusHeader.m_fontSize = ScaledFontSize(180);
    m_statusHeader.RecreateFont();

    // The paper's top from the template, read before anything moves, so the first tiles line up
    // with it.
    const int top = Child(kPaper)->WindowRect().top;
    BindItem(m_selectTile, kSelectImage);
    m_selectTile.SetColor(0xC35A0A);
    m_selectTile.SetImages(L"IDP_WIN8_PHOTOS", nullptr);
    m_selectTile.Move(platform::Rect::from_size(m.M, top, m.B, m.T));

    BindItem(m_printTile, kPrint);
    // The print tile is placed right of the select tile and then hidden; its rectangle still
    // decides where the paper goes below.
    m_printTile.Move(platform::Rect::from_size(m.M + m.B + m.G, top, m.B, m.B));
    m_printTile.Show(false);

    BindItem(m_findMatchingCheck, kFindMatching);
    m_findMatchingCheck.SetChecked(OptFindMatchingCover != 0);
    BindItem(m_match1Label, kMatch1Label);
    BindItem(m_match2Label, kMatch2Label);

    // 12 points whatever the screen's scale.
    m_editFont = platform::Font::FromPointSize(120, L"Segoe UI");
    // Both edits are bound, given the 12-point font and dark colours in one loop; the id follows
    // from which edit is at hand.
    for (CVEdit* edit : {&m_match1Edit, &m_match2Edit}) {
        BindItem(*edit, edit == &m_match1Edit ? kMatch1Edit : kMatch2Edit);
        edit->SetFont(m_editFont);
        SetUpDarkEdit(*edit);
    }
    // The edits are writable only while OptFindMatchingCover is on.
    ApplyEditsReadOnly();

    // Files dropped on it are not taken: this dialog is no CPaperOwner.
    BindItem(m_paper, kPaper);
    m_paper.DragAcceptFiles(true);
    const platform::Rect printTile = m_printTile.WindowRect();
    platform::Rect paper = m_paper.WindowRect();
    // The paper keeps its size and moves to m.P right of the hidden print tile; c3, m.P further
    // right, is the column of the three tiles.
    paper =
        platform::Rect::from_size(printTile.right + m.P, paper.top, paper.width(), paper.height());
    m_paper.Move(paper);
    const int c3 = paper.right + m.P;

    struct TilePlace {
        CTile& tile;
        int id;
        COLORREF color;
        const wchar_t* icon;
        int y;
    };
    // Rotate sits at the paper's top, paste one m.T + m.G below, and clear at m.B + m.G below the
    // top.
    const TilePlace column[] = {
        {m_rotateTile, kRotate, 0x008B00, L"IDP_WIN8_ROTATE", top},
        {m_pasteTile, kPaste, 0x2748D3, L"IDP_WIN8_CLIPBOARD", top + m.T + m.G},
        {m_clearTile, kClear, 0xAB3351, L"IDP_WIN8_RECYCLEBIN", top + m.B + m.G},
    };
    for (const TilePlace& t : column) {
        BindItem(t.tile, t.id);
        t.tile.SetColor(t.color);
        t.tile.SetImages(t.icon, nullptr);
        t.tile.Move(platform::Rect::from_size(c3, t.y, m.T, m.T));
    }

    const platform::Rect status = m_statusHeader.WindowRect();
    // The status keeps its left edge and size and moves down so its bottom is 3 * m.G above the
    // client area's bottom.
    m_statusHeader.Move(platform::Rect::from_size(status.left,
                                                  ClientRect().bottom - 3 * m.G - status.height(),
                                                  status.width(), status.height()));

    BindItem(m_closeButton, kClose);
    SetUpCloseButton(m_closeButton);

    BindItem(m_formatCombo, kFormatCombo);
    FillFormatList();
    // When FillFormatList left no selection but the list has items, the first template is chosen.
    if (m_formatCombo.m_curSel == -1 && !m_formatCombo.m_items.empty()) {
        m_formatCombo.m_curSel = 0;
    }
    const platform::Rect combo = m_formatCombo.WindowRect();
    // The list lines up with the paper's left edge and keeps its own top and size.
    m_formatCombo.Move(
        platform::Rect::from_size(paper.left, combo.top, combo.width(), combo.height()));

    // Only the second cover: the upper half is covered.
    m_paper.m_pFrontImage = nullptr;
    m_paper.m_overlay = true;
    // The paper points at the second image and its template only when SecondImage already has
    // pixels.
    if (ImageHasPixels(SecondImage)) {
        m_paper.m_pSecondImage = &SecondImage;
        m_paper.m_secondTemplate = SecondTemplateIndex;
        ShowStatus(SecondImagePath);
        SelectSecondTemplate();
    }
    m_paper.Invalidate();

    SetControlTexts(*this, kTranslations);
    // With no path, the status gets the no-image text, or the clipboard text when a pasted picture
    // is present. With a path, the status keeps the path set above, since the status is not in
    // kTranslations.
    if (SecondImagePath.empty()) {
        // Also captures the English text from the template caption.
        SetWindowTextById(m_statusHeader, kNoImageText);
        if (ImageHasPixels(SecondImage)) {
            ShowStatus(::GetText(kClipboardText));  // pasted: there is no file
        }
    }

    // The edits get the joined lists from the constructor.
    ExchangeMatchTexts(false);
    return true;
}

void CSecondImageDialog::ExchangeMatchTexts(bool fromControls) {
    if (fromControls) {
        m_match1Text = m_match1Edit.Text();
        m_match2Text = m_match2Edit.Text();
        return;
    }
    platform::EditChangesHeld held;
    m_match1Edit.SetText(m_match1Text);
    m_match2Edit.SetText(m_match2Text);
}

void CSecondImageDialog::ApplyEditsReadOnly() {
    const bool readOnly = OptFindMatchingCover == 0;
    m_match1Edit.SetReadOnly(readOnly);
    m_match2Edit.SetReadOnly(readOnly);
}

void CSecondImageDialog::ShowStatus(const std::wstring& text) {
    m_statusHeader.SetText(text);
    m_statusHeader.Invalidate();
}

void CSecondImageDialog::SelectSecondTemplate() {
    // An index outside the list keeps the current selection; the list is repainted either way.
    if (SecondTemplateIndex >= 0 &&
        SecondTemplateIndex < static_cast<int>(m_formatCombo.m_items.size())) {
        m_formatCombo.m_curSel = SecondTemplateIndex;
    }
    m_formatCombo.Invalidate();
}

void CSecondImageDialog::FillFormatList() {
    // The previous selection is kept, clamped to the new list: with 5 items, selection 7 becomes
    // 4, and -1 stays unselected; an empty list gives count - 1 = -1, so nothing is selected.
    int selection = m_formatCombo.m_curSel;
    m_formatCombo.m_items.clear();
    m_formatCombo.m_itemIcons.clear();
    m_formatCombo.m_curSel = -1;
    m_formatCombo.m_items = TemplateListItems();
    const int count = static_cast<int>(m_formatCombo.m_items.size());
    if (selection >= count) {
        selection = count - 1;
    }
    if (selection >= 0 && selection < count) {
        m_formatCombo.m_curSel = selection;
    }
    m_formatCombo.Invalidate();
}

// The format list answers only a selection change and the other controls only clicks; unknown
// clicks go to the base dialog.
void CSecondImageDialog::OnCommand(int id, int code, platform::Window& from) {
    if (id == kFormatCombo) {
        if (code == platform::kSelChange) {
            OnFormatSelChange();
        }
        return;
    }
    if (code != platform::kClicked) {
        return;
    }
    switch (id) {
        case kClose:
            OnCloseButton();
            break;
        case kSelectImage:
            OnSelectImage();
            break;
        case kPaper:
            OnPaperClicked();
            break;
        case kRotate:
            OnRotate();
            break;
        case kPaste:
            OnPaste();
            break;
        case kClear:
            OnClear();
            break;
        case kFindMatching:
            OnFindMatchingCover();
            break;
        default:
            CDarkDialog::OnCommand(id, code, from);
            break;
    }
}

void CSecondImageDialog::OnSelectImage() {
    if (std::optional<std::wstring> path = ChooseImageFile()) {
        LoadSecondImage(*path);
    }
}

// Returns false before SecondImage is read when the file's type is unknown. After a failed read,
// the path, template and paper keep their old values, but the dialog and paper are still
// repainted.
bool CSecondImageDialog::LoadSecondImage(const std::wstring& path) {
    WaitCursor wait;
    const int type = GetImageType(path);
    if (type == IMAGE_TYPE_UNKNOWN) {
        return false;
    }
    const bool read = ReadImageFile(SecondImage, path, type);
    if (read) {
        // The path names the second image only once it is that file's.
        SecondImagePath = path;
        // Turning comes before detection, so the template is detected from the turned picture.
        if (OptAutoRotate != 0) {
            AutoRotateImage(SecondImage);
        }
        if (OptAutoDetectFormat != 0) {
            const int detected = AutoDetectTemplate(SecondImage);
            // A negative result keeps the previous template.
            if (detected >= 0) {
                SecondTemplateIndex = detected;
            }
        }
        ShowStatus(path);
        SelectSecondTemplate();
        m_paper.m_pSecondImage = &SecondImage;
        m_paper.m_secondTemplate = SecondTemplateIndex;
    }
    Invalidate();
    m_paper.Invalidate();
    return read;
}

void CSecondImageDialog::OnPaste() {
    WaitCursor wait;
    // When no picture can be pasted, it returns before the template, paper, status or path change.
    if (!platform::PasteClipboardPicture(SecondImage)) {
        return;
    }
    if (OptAutoRotate != 0) {
        AutoRotateImage(SecondImage);
    }
    if (OptAutoDetectFormat != 0) {
        const int detected = AutoDetectTemplate(SecondImage);
        if (detected >= 0) {
            SecondTemplateIndex = detected;
        }
    }
    // The names typed so far stay in the edits.
    m_paper.m_pSecondImage = &SecondImage;
    m_paper.m_secondTemplate = SecondTemplateIndex;
    m_paper.Invalidate();
    SelectSecondTemplate();
    ShowStatus(::GetText(kClipboardText));
    // No file holds the pasted picture.
    SecondImagePath.clear();
}

void CSecondImageDialog::OnRotate() {
    WaitCursor wait;
    // The picture turns in place; the template and status stay.
    TurnImage(SecondImage, 90.0);
    m_paper.Invalidate();
}

void CSecondImageDialog::OnClear() {
    ClearImage(SecondImage);
    // With the pointer cleared, the paper draws no second image.
    m_paper.m_pSecondImage = nullptr;
    m_paper.Invalidate();
    ShowStatus(::GetText(kNoImageText));
    SecondImagePath.clear();
}

void CSecondImageDialog::OnFormatSelChange() {
    const int chosen = m_formatCombo.m_curSel;
    // A selection of -1 (nothing chosen) leaves the template as it is.
    if (chosen < 0) {
        return;
    }
    SecondTemplateIndex = chosen;
    m_paper.m_secondTemplate = chosen;
    m_paper.Invalidate();
}

void CSecondImageDialog::OnFindMatchingCover() {
    // Written at once and not on close, unlike the match texts, so the edits' read-only state
    // follows the box immediately.
    OptFindMatchingCover = m_findMatchingCheck.m_checked ? 1 : 0;
    ApplyEditsReadOnly();
}

void CSecondImageDialog::OnCloseButton() {
    // Taken also while the edits are read-only.
    ExchangeMatchTexts(true);
    // Each edited text is split back into its list before the dialog ends with kIdOk.
    SplitList(m_match1Text, MainCoverMatches);
    SplitList(m_match2Text, SecondCoverMatches);
    EndDialog(platform::kIdOk);
}
