/*
 * A dialog showing a row of kSlots paper canvases over the shared list of batch images, scrolled
 * by m_firstVisible; each canvas draws a thumbnail on a cover template. Thumbnails are made in
 * list order, only when a slot first shows them, and the first ones wait for a timer set in
 * OnInitDialog. The global BatchUseFixedTemplate chooses between one template for all slots, taken
 * from the combo, and a template detected per image; in the detected mode, the first visible
 * slot's template also becomes the combo's selection. Adding, clearing and scrolling all end in
 * RefreshThumbnails, which reassigns every slot and the scroll bar.
 */
#include "app/dialogs/batch_printing_dialog.h"

#include <algorithm>

#include "app/dialogs/batch_printing_dialog_template.h"
#include "app/dialogs/batch_thumbnail.h"
#include "app/file_dialog/extended_file_dialog.h"
#include "app/template_names.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/message_box.h"
#include "platform/text/format.h"
#include "platform/ui/notify.h"
#include "templates/cover_template.h"

namespace {

using namespace batch_id;

struct Translation {
    int textId;
    int controlId;
};
// Language-table text ids for the controls that carry text, set in OnInitDialog; a control the
// dialog lacks is passed over.
constexpr Translation kTranslations[] = {
    {6002, kAutodetect}, {6003, kFixedTemplate}, {6004, kPrint},
    {6007, kAddImage},   {6006, kClearAll},
};

// An index outside the template list, such as the -1 of no template, counts as not a tray
// template.
bool IsTrayTemplate(int index) {
    const auto& templates = TemplateList.m_templates;
    return index >= 0 && index < static_cast<int>(templates.size()) &&
           templates[static_cast<size_t>(index)].Tray != 0;
}

}  // namespace

CBatchPrintingDialog::CBatchPrintingDialog()
    : CDarkDialog(BatchPrintingDialogTemplate(), nullptr) {}

// The largest first visible index that still fills every slot. Were kSlots 4, 10 images would give
// 6, showing images 6 to 9; fewer images than slots give 0.
int CBatchPrintingDialog::MaxFirstVisible() const {
    return std::max(0, static_cast<int>(BatchImageList.size()) - kSlots);
}

bool CBatchPrintingDialog::OnInitDialog() {
    CDarkDialog::OnInitDialog();

    BindItem(m_scrollBar, kScrollBar);
    m_scrollBar.Invalidate();
    struct TileSetUp {
        CTile& tile;
        int id;
        COLORREF color;
        const wchar_t* icon;
    };
    const TileSetUp tiles[] = {
        {m_clearTile, kClearAll, 0x008B00, L"IDP_WIN8_RECYCLEBIN"},
        {m_printTile, kPrint, 0x2748D3, L"IDP_WIN8_COFFEE"},
        {m_addTile, kAddImage, 0x3E19AE, L"IDP_WIN8_PHOTOS"},
    };
    for (const TileSetUp& t : tiles) {
        BindItem(t.tile, t.id);
        t.tile.SetColor(t.color);
        t.tile.SetImages(t.icon, nullptr);
        t.tile.Invalidate();
    }
    BindItem(m_autodetectRadio, kAutodetect);
    BindItem(m_fixedRadio, kFixedTemplate);
    // The radios start from the saved mode.
    ShowMode(BatchUseFixedTemplate == 1);

    BindItem(m_titleHeader, kTitle);
    ShowTitle();

    BindItem(m_templateCombo, kTemplateCombo);
    m_templateCombo.m_items = TemplateListItems();
    // m_template is selected only if it lies within the combo's items.
    SelectTemplateInCombo(m_template);

    BindItem(m_closeButton, kClose);
    SetUpCloseButton(m_closeButton);

    for (int i = 0; i < kSlots; ++i) {
        CPaper& paper = m_papers[static_cast<size_t>(i)];
        BindItem(paper, kFirstPaper + i);
        // Each canvas draws cut and fold lines as the option says.
        paper.m_drawGuides = OptDrawCutAndFoldLines != 0;
        // Hidden until the thumbnails are made.
        paper.Show(false);
        paper.Invalidate();
    }

    for (const Translation& t : kTranslations) {
        if (platform::Window* control = Child(t.controlId)) {
            SetWindowTextById(*control, t.textId);
        }
    }

    // The dialog paints before any image file is read.
    SetTimer(kThumbnailTimer, 100);
    return true;
}

void CBatchPrintingDialog::OnTimer(int timerId) {
    if (timerId != kThumbnailTimer) {
        return;
    }
    // The layer's timers repeat: this one is wanted once.
    KillTimer(timerId);
    RefreshThumbnails();
}

// Grows BatchThumbnails in list order up to k, so index k of both lists is the same image; k must
// be below BatchImageList's size. With 2 thumbnails made and k of 4, images 2, 3 and 4 are made
// now.
BatchThumbnail& CBatchPrintingDialog::ThumbnailOf(size_t k) {
    while (BatchThumbnails.size() <= k) {
        BatchThumbnails.push_back(MakeBatchThumbnail(BatchImageList[BatchThumbnails.size()]));
    }
    return *BatchThumbnails[k];
}

void CBatchPrintingDialog::RefreshThumbnails() {
    const size_t count = BatchImageList.size();
    // The list may have shrunk since the last refresh, so the first visible index is brought back
    // into range first.
    m_firstVisible = std::clamp(m_firstVisible, 0, MaxFirstVisible());
    for (int i = 0; i < kSlots; ++i) {
        CPaper& paper = m_papers[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(m_firstVisible + i);
        // A slot past the end of the list drops its image pointer and hides.
        if (k >= count) {
            paper.m_pFrontImage = nullptr;
            paper.Show(false);
            continue;
        }
        BatchThumbnail& thumbnail = ThumbnailOf(k);
        int slotTemplate = m_template;
        // In autodetect mode each slot gets its own detected template; otherwise every slot shows
        // m_template.
        if (BatchUseFixedTemplate == 0) {
            const int detected = BatchTemplateFor(thumbnail);
            if (detected >= 0) {  // -1: there is no template at all
                slotTemplate = detected;
                // Only the first slot's detected template becomes m_template and the combo's
                // selection.
                if (i == 0) {
                    m_template = detected;
                    SelectTemplateInCombo(detected);
                }
            }
        }
        paper.m_frontTemplate = slotTemplate;
        paper.m_pFrontImage = &thumbnail.image;
        paper.Show(true);
        paper.Invalidate();
    }

    m_scrollBar.m_min = 0;
    // The range holds every image and the page one screen of slots, so the thumb spans
    // m_firstVisible to m_firstVisible + kSlots.
    m_scrollBar.m_max = static_cast<int>(count);
    m_scrollBar.m_page = kSlots;
    m_scrollBar.m_pos = m_firstVisible;
    m_scrollBar.Invalidate();
    // Scrolling is offered only when the images outnumber the slots.
    m_scrollBar.Enable(count > static_cast<size_t>(kSlots));
}

void CBatchPrintingDialog::OnCommand(int id, int code, platform::Window& from) {
    // The combo's other notifications are ignored, and only clicks reach the buttons below.
    if (id == kTemplateCombo) {
        if (code == platform::kSelChange) {
            OnTemplateSelChange();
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
        case kAutodetect:
            OnAutodetect();
            break;
        case kFixedTemplate:
            OnFixedTemplate();
            break;
        case kAddImage:
            OnAddImage();
            break;
        case kClearAll:
            OnClearAll();
            break;
        default:
            // Print Batch (OK) and Escape (Cancel); a click on a slot does
            // nothing.
            CDarkDialog::OnCommand(id, code, from);
            break;
    }
}

void CBatchPrintingDialog::OnCloseButton() {
    EndDialog(platform::kIdCancel);
}

// Choosing a template switches to fixed mode. Every canvas, shown or hidden, gets the template and
// its tray flag.
void CBatchPrintingDialog::OnTemplateSelChange() {
    m_template = m_templateCombo.m_curSel;
    const bool tray = IsTrayTemplate(m_template);
    for (CPaper& paper : m_papers) {
        paper.m_frontTemplate = m_template;
        paper.m_trayMode = tray;
        paper.Invalidate();
    }
    ShowMode(true);
    BatchUseFixedTemplate = 1;
}

// Updates only slots whose thumbnails already exist; none is made here. A slot whose image detects
// no template keeps the one it shows.
void CBatchPrintingDialog::OnAutodetect() {
    ShowMode(false);
    for (int i = 0; i < kSlots; ++i) {
        const size_t k = static_cast<size_t>(m_firstVisible + i);
        if (k >= BatchThumbnails.size() || k >= BatchImageList.size()) {
            continue;
        }
        const int detected = BatchTemplateFor(*BatchThumbnails[k]);
        if (detected < 0) {
            continue;
        }
        if (i == 0) {
            m_template = detected;
            SelectTemplateInCombo(detected);
        }
        CPaper& paper = m_papers[static_cast<size_t>(i)];
        paper.m_frontTemplate = detected;
        paper.Invalidate();
    }
    BatchUseFixedTemplate = 0;
}

// The canvases keep their templates until the next refresh, which then gives each one m_template.
void CBatchPrintingDialog::OnFixedTemplate() {
    ShowMode(true);
    BatchUseFixedTemplate = 1;
}

void CBatchPrintingDialog::OnAddImage() {
    CExtendedFileDialog dialog(false);
    if (dialog.DoModal() != platform::kIdOk) {
        return;
    }
    BatchImageList.push_back(dialog.GetPathName());
    const int count = static_cast<int>(BatchImageList.size());
    // The view moves only when the new image falls past the last slot. Were kSlots 4, with first
    // visible 0, a fifth image would make the first visible index 1.
    if (count > m_firstVisible + kSlots) {
        m_firstVisible = count - kSlots;  // the new image in the last slot
    }
    RefreshThumbnails();
    ShowTitle();
}

void CBatchPrintingDialog::OnClearAll() {
    CModernUIMessageBox box;
    box.SetType(4);
    const std::wstring question = ::GetText(6008);
    box.SetTexts(question.c_str(), L"");
    // Any answer but Yes leaves the list as it is.
    if (box.DoModal() != platform::kIdYes) {
        return;
    }
    // The canvases let go of the thumbnails before they are freed.
    for (CPaper& paper : m_papers) {
        paper.m_pFrontImage = nullptr;
    }
    // Both lists are emptied together so their indexes keep matching. The refresh then hides every
    // slot and disables the scroll bar, since 0 images do not outnumber the slots.
    BatchImageList.clear();
    BatchThumbnails.clear();
    m_firstVisible = 0;
    RefreshThumbnails();
    ShowTitle();
}

void CBatchPrintingDialog::OnScroll(platform::Window&, platform::Orientation, int code,
                                    int position) {
    const int maxFirst = MaxFirstVisible();
    int first = m_firstVisible;
    // Line steps move by one image, page steps by a screen of slots, and the thumb goes where it
    // was dragged, all kept within 0 to MaxFirstVisible. Any other code changes nothing.
    switch (code) {
        case platform::kLineLeft:
            first = std::max(0, first - 1);
            break;
        case platform::kLineRight:
            first = std::min(maxFirst, first + 1);
            break;
        case platform::kPageLeft:
            first = std::max(0, first - kSlots);
            break;
        case platform::kPageRight:
            first = std::min(maxFirst, first + kSlots);
            break;
        case platform::kThumbPosition:
        case platform::kThumbTrack:
            first = std::clamp(position, 0, maxFirst);
            break;
        default:
            return;
    }
    // A refresh may make thumbnails for newly shown images, so it runs only when the view actually
    // moved.
    if (first != m_firstVisible) {
        m_firstVisible = first;
        RefreshThumbnails();
    }
}

void CBatchPrintingDialog::ShowTitle() {
    // Text 6001 is a format that takes the image count.
    m_titleHeader.SetText(
        platform::Format(GetFormatText(6001), static_cast<int>(BatchImageList.size())));
    m_titleHeader.Invalidate();
}

// An index outside the items, such as -1, leaves the selection as it was but still repaints.
void CBatchPrintingDialog::SelectTemplateInCombo(int index) {
    if (index >= 0 && index < static_cast<int>(m_templateCombo.m_items.size())) {
        m_templateCombo.m_curSel = index;
    }
    m_templateCombo.Invalidate();
}

// Keeps the two radios opposite. This only shows the mode; callers set BatchUseFixedTemplate
// themselves.
void CBatchPrintingDialog::ShowMode(bool fixed) {
    m_autodetectRadio.m_selected = !fixed;
    m_fixedRadio.m_selected = fixed;
    m_autodetectRadio.Invalidate();
    m_fixedRadio.Invalidate();
}
