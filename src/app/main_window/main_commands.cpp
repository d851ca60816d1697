// The main window's commands: opening, pasting, turning and clearing the
// cover, choosing the template and the files dropped on the canvas.
#include "app/file_dialog/extended_file_dialog.h"
#include "app/main_window/main_dialog.h"
#include "app/matching_cover.h"
#include "app/template_names.h"
#include "config/options.h"
#include "config/settings.h"
#include "platform/ui/clipboard.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"
#include "templates/image_helpers.h"

// Stores only the folder part, so "/home/x/a.png" becomes "/home/x". A file in the root keeps "/"
// rather than an empty string, and a path with no slash stores nothing.
void RememberLastUsedPath(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) {
        return;
    }
    SetSettingString(L"Paths", L"LastUsed", slash == 0 ? L"/" : path.substr(0, slash));
}

// Example with 5 templates: 7 becomes 4 and -1 becomes 0. An empty list gives -1, which makes
// printing and combo changes do nothing.
int CMainDialog::ClampedTemplate(int index) const {
    const int count = static_cast<int>(TemplateList.m_templates.size());
    if (count == 0) {
        return -1;
    }
    return std::clamp(index, 0, count - 1);
}

void CMainDialog::ApplySelectedTemplate() {
    const int t = m_selectedTemplate;
    // An index past the combo's items leaves the combo's shown selection as it was.
    if (t >= 0 && t < static_cast<int>(m_templateCombo.m_items.size())) {
        m_templateCombo.m_curSel = t;
    }
    m_templateCombo.Invalidate();
    m_paper.m_frontTemplate = t;
    // Without a template there is no tray to show.
    m_paper.m_trayMode = t >= 0 && TemplateList.m_templates[static_cast<size_t>(t)].Tray != 0;
    m_paper.Invalidate();
}

void CMainDialog::OnCloseButton() {
    OnOK();
}

// The wait cursor is reset on both return paths.
bool CMainDialog::OpenImageFile(const std::wstring& path, bool remember, bool second) {
    platform::Window::SetCursor(platform::Cursor::Wait);
    const int type = GetImageType(path);
    if (type == IMAGE_TYPE_UNKNOWN) {
        platform::Window::SetCursor(platform::Cursor::Arrow);
        return false;
    }
    bool read = false;
    // A second image changes only SecondTemplateIndex. The main template and the selection stay as
    // they are.
    if (second) {
        read = ReadImageFile(SecondImage, path, type);
        if (read) {
            SecondImagePath = path;
            if (OptAutoRotate != 0) {
                AutoRotateImage(SecondImage);
            }
            if (OptAutoDetectFormat != 0) {
                SecondTemplateIndex = AutoDetectTemplate(SecondImage);
            }
            m_paper.m_pSecondImage = &SecondImage;
            m_paper.m_secondTemplate = SecondTemplateIndex;
        }
    } else {
        read = ReadImageFile(CoverImage, path, type);
        if (read) {
            CoverImagePath = path;
            // A new main cover drops any second cover, so a cover loaded before can never print
            // next to it.
            ClearImage(SecondImage);
            m_paper.m_pSecondImage = nullptr;
            SecondImagePath.clear();
            if (remember) {
                RememberLastUsedPath(path);
            }
            ShowCoverStatus(CoverStatus::File);
            m_coverFileName = GetFileNamePart(path);
            if (OptAutoRotate != 0) {
                AutoRotateImage(CoverImage);
            }
            if (OptAutoDetectFormat != 0) {
                const int t = AutoDetectTemplate(CoverImage);
                // Detection giving -1 keeps the template already selected.
                if (t >= 0) {
                    CurrentTemplateIndex = t;
                    m_selectedTemplate = t;
                }
            }
            m_paper.m_pFrontImage = &CoverImage;
        }
    }
    // Runs even when the read failed; it clamps the selection and redraws the canvas.
    RefreshPaper();
    Invalidate();
    platform::Window::SetCursor(platform::Cursor::Arrow);
    return read;
}

void CMainDialog::OnSelectImage() {
    CExtendedFileDialog dialog(OptBatchMode != 0);
    if (dialog.DoModal() != platform::kIdOk) {
        return;
    }
    std::vector<std::wstring> paths = dialog.GetPathNames();
    // Several chosen files go to batch printing instead of being opened.
    if (paths.size() > 1) {
        BatchImageList = std::move(paths);
        BatchThumbnails.clear();
        StartBatchPrint();
        return;
    }
    if (paths.empty()) {
        return;
    }
    // The search needs a cover that loaded: a second cover without its main
    // one would be printed alone.
    if (OpenImageFile(paths.front(), true, false) && OptFindMatchingCover != 0) {
        if (std::optional<std::wstring> match =
                FindMatchingCover(paths.front(), MainCoverMatches, SecondCoverMatches)) {
            OpenImageFile(*match, false, true);
        }
    }
}

void CMainDialog::OnPaperClicked() {
    OnSelectImage();
}

void CMainDialog::FillTemplateCombo() {
    int s = m_templateCombo.m_curSel;
    m_templateCombo.m_items.clear();
    m_templateCombo.m_itemIcons.clear();
    m_templateCombo.m_curSel = -1;
    m_templateCombo.m_items = TemplateListItems();
    const int count = static_cast<int>(m_templateCombo.m_items.size());
    // Keeps the earlier selection, clamped to the new list. With a selection of 6 and 3 items, 2
    // is selected; with an empty list, -1.
    if (s >= count) {
        s = count - 1;
    }
    if (s >= 0 && s < count) {
        m_templateCombo.m_curSel = s;
    }
    m_templateCombo.Invalidate();
}

void CMainDialog::RefreshPaper() {
    m_paper.m_drawGuides = OptDrawCutAndFoldLines != 0;
    // The canvas always gets this fixed paper size, whatever the settings hold.
    m_paper.m_paperWidth = 210.0;
    m_paper.m_paperHeight = 297.0;
    m_selectedTemplate = ClampedTemplate(m_selectedTemplate);
    ApplySelectedTemplate();
}

void CMainDialog::OnTemplateSelChange() {
    // With an empty template list the change is ignored.
    const int chosen = ClampedTemplate(m_templateCombo.m_curSel);
    if (chosen < 0) {
        return;
    }
    m_selectedTemplate = chosen;
    CurrentTemplateIndex = chosen;
    ApplySelectedTemplate();
}

void CMainDialog::OnRotate() {
    platform::Window::SetCursor(platform::Cursor::Wait);
    // Only the main cover is turned; the second image keeps its orientation.
    TurnImage(CoverImage, 90);
    RefreshPaper();
    platform::Window::SetCursor(platform::Cursor::Arrow);
}

void CMainDialog::OnPaste() {
    platform::Window::SetCursor(platform::Cursor::Wait);
    // When the paste fails, the images, paths and status are left as they were.
    if (platform::PasteClipboardPicture(CoverImage)) {
        if (OptAutoRotate != 0) {
            AutoRotateImage(CoverImage);
        }
        if (OptAutoDetectFormat != 0) {
            const int t = AutoDetectTemplate(CoverImage);
            if (t >= 0) {
                // Unlike opening a file, a paste sets only the selection. RefreshPaper below
                // clamps it before it is used.
                m_selectedTemplate = t;
            }
        }
        m_paper.m_pFrontImage = &CoverImage;
        CoverImagePath.clear();
        SecondImagePath.clear();
        ShowCoverStatus(CoverStatus::Clipboard);
        RefreshPaper();
        Invalidate();
    }
    platform::Window::SetCursor(platform::Cursor::Arrow);
}

void CMainDialog::OnClear() {
    // The canvas pointers are nulled along with the images, so the canvas no longer draws them.
    ClearImage(CoverImage);
    ClearImage(SecondImage);
    m_paper.m_pFrontImage = nullptr;
    m_paper.m_pSecondImage = nullptr;
    CoverImagePath.clear();
    SecondImagePath.clear();
    ShowCoverStatus(CoverStatus::NoImage);
    m_paper.Invalidate();
}

void CMainDialog::OnLoadImageMessage(const std::wstring& path) {
    OpenImageFile(path, true, false);
}

void CMainDialog::OnBatchListMessage(const std::wstring& path, DropPosition position) {
    // The canvas marks the first and the last file it hands over, whatever
    // it skipped, so a new drop always starts a new list and ends in a batch.
    if (position == DropPosition::First) {
        // A new drop throws away the previous list and its thumbnails.
        BatchImageList.clear();
        BatchThumbnails.clear();
    }
    BatchImageList.push_back(path);
    // Only the file marked last starts the batch print. A single dropped file arrives through
    // OnLoadImageMessage instead.
    if (position == DropPosition::Last) {
        StartBatchPrint();
    }
}

void CMainDialog::StartBatchPrint() {
    OnBatchPrint();
}
