// The window half of the main window: construction, layout, translation,
// painting, dragging and the dispatch of the controls' notifications.
#include <algorithm>

#include "app/control_texts.h"
#include "app/main_window/main_dialog.h"
#include "app/main_window/main_dialog_template.h"
#include "app/main_window/main_ids.h"
#include "app/main_window/main_layout.h"
#include "app/main_window/window_position.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/palette.h"
#include "controls/scale.h"
#include "platform/gfx/device_context.h"
#include "platform/ui/host.h"
#include "platform/ui/notify.h"
#include "printing/print_preview.h"
#include "templates/cover_template.h"

namespace {

constexpr COLORREF kBackground = palette::kDarkBackground;

// Tiles in the order of m_tiles; the power tile last.
constexpr std::array<int, 12> kTileIds = {
    main_id::kSelectImage, main_id::kAbout,         main_id::kSecondImage,  main_id::kSettings,
    main_id::kPrint,       main_id::kEditTemplates, main_id::kPrintPreview, main_id::kBatchPrint,
    main_id::kRotate,      main_id::kPaste,         main_id::kClear,        main_id::kClose};

constexpr ControlText kTranslations[] = {
    {1000, main_id::kTitle},      {1001, main_id::kEditTemplates}, {1002, main_id::kSettings},
    {1003, main_id::kAbout},      {1004, main_id::kPrint},         {1005, main_id::kPrintPreview},
    {1008, main_id::kBatchPrint}, {1007, main_id::kSelectImage},   {1009, main_id::kRotate},
    {1010, main_id::kPaste},      {1013, main_id::kClear},         {1014, main_id::kSecondImage},
};

}  // namespace

CMainDialog::CMainDialog() : Dialog(MainDialogTemplate(), nullptr) {
    m_selectedTemplate = OptRecentType;
    // While a job is made the Print tile stays lit.
    m_printer.m_showPrinting = [this](bool printing) {
        CTile* tile = TileOf(main_id::kPrint);
        if (!tile || !tile->IsCreated())
            return;
        tile->m_hover = printing;
        tile->Invalidate();
    };
    // A print dialog may move the disc-tray templates before it shows: the
    // canvas is drawn again whole, never partly in the old places.
    m_printer.m_trayPlacesChanged = [this] {
        if (m_paper.IsCreated()) {
            m_paper.Invalidate();
        }
    };
}

CMainDialog::~CMainDialog() {
    StopUpdateCheck();
}

CTile* CMainDialog::TileOf(int id) {
    auto it = std::find(kTileIds.begin(), kTileIds.end(), id);
    return it == kTileIds.end() ? nullptr : &m_tiles[static_cast<size_t>(it - kTileIds.begin())];
}

bool CMainDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    SetIcon(L"128");

    // A place stored on a screen that is gone comes back into view.
    if (OptRememberPosition != 0 && OptXPos != -1) {
        platform::Rect r = WindowRect();
        platform::Point at = ClampIntoScreen({OptXPos, OptYPos}, r.size(), platform::ScreenSize());
        Move(platform::Rect::from_size(at, r.size()));
    }

    BindItem(m_titleHeader, main_id::kTitle);
    BindItem(m_statusHeader, main_id::kStatus);
    m_statusHeader.m_pathEllipsis = true;
    m_statusHeader.m_rightAlign = true;
    m_statusHeader.m_fontName = L"Segoe UI Light";
    m_statusHeader.m_fontSize = ScaledFontSize(180);
    m_statusHeader.m_font =
        platform::Font::FromPointSize(m_statusHeader.m_fontSize, m_statusHeader.m_fontName);
    m_statusHeader.Invalidate();

    const MainLayoutMetrics m = ComputeMainLayoutMetrics(LayoutScale);
    const int top = Child(main_id::kPaper)->WindowRect().top;
    for (const TilePlacement& place : LeftTilePlacements(m, top)) {
        CTile& tile = *TileOf(place.id);
        BindItem(tile, place.id);
        tile.SetColor(place.color);
        tile.SetImages(place.icon, nullptr);
        if (place.id == main_id::kAbout) {
            tile.m_centerIcon = false;
            tile.m_iconX = -1;
            tile.m_iconY = -1;
            tile.Invalidate();
        }
        tile.Move(place.rect);
    }

    BindItem(m_paper, main_id::kPaper);
    m_paper.DragAcceptFiles(true);
    platform::Rect paper = m_paper.WindowRect();
    paper = platform::Rect::from_size(PaperLeft(m), paper.top, paper.width(), paper.height());
    m_paper.Move(paper);

    for (const TilePlacement& place : RightTilePlacements(m, top, paper.right + m.P)) {
        CTile& tile = *TileOf(place.id);
        BindItem(tile, place.id);
        tile.SetColor(place.color);
        tile.SetImages(place.icon, nullptr);
        tile.Move(place.rect);
    }

    platform::Rect status = m_statusHeader.WindowRect();
    const int statusTop = ClientRect().height() - 3 * m.G - status.height();
    m_statusHeader.Move(
        platform::Rect::from_size(status.left, statusTop, status.width(), status.height()));

    CTile& power = *TileOf(main_id::kClose);
    BindItem(power, main_id::kClose);
    power.SetColor(kBackground);
    power.SetImages(L"IDP_DARK_POWER", L"IDP_DARK_POWER_HOVER");

    BindItem(m_templateCombo, main_id::kTemplateCombo);
    FillTemplateCombo();
    // The combo box, the canvas and printing all start from one template
    // that lies in the list.
    m_selectedTemplate = ClampedTemplate(m_selectedTemplate);
    ApplySelectedTemplate();
    platform::Rect combo = m_templateCombo.WindowRect();
    m_templateCombo.Move(
        platform::Rect::from_size(paper.left, combo.top, combo.width(), combo.height()));

    if (OptReloadOnStartup != 0 && !OptRecentFile.empty()) {
        OpenImageFile(OptRecentFile, false, false);
        if (!OptRecentFile2.empty()) {
            OpenImageFile(OptRecentFile2, false, true);
        }
    }

    StartUpdateCheck();
    TranslateControls();
    return true;
}

void CMainDialog::TranslateControls() {
    SetControlTexts(*this, kTranslations);
    // Also captures the English text from the template caption on the first
    // run, so that a cover reloaded at start-up and then cleared still has it.
    SetWindowTextById(m_statusHeader, 1011);
    ShowCoverStatus(m_coverStatus);
    SetText(::GetText(1000));
}

void CMainDialog::ShowCoverStatus(CoverStatus status) {
    m_coverStatus = status;
    m_statusHeader.SetText(CoverStatusText(status, CoverImagePath));
    m_statusHeader.Invalidate();
}

bool CMainDialog::OnEraseBackground(platform::DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kBackground);
    return true;
}

std::optional<uint32_t> CMainDialog::OnBackgroundBrush(platform::Window&) {
    return kBackground;
}

void CMainDialog::OnMouseDown(const platform::MouseEvent& e) {
    // The window has no title bar: its own surface drags it.
    BeginMoveDrag(e);
}

bool CMainDialog::OnPreTranslateKey(const platform::KeyEvent& e) {
    // Neither key may end the program's main window.
    return e.key == platform::kKeyEscape || e.key == platform::kKeyReturn ||
           e.key == platform::kKeyKeypadEnter;
}

void CMainDialog::OnCommand(int id, int code, platform::Window& from) {
    if (id == main_id::kTemplateCombo) {
        if (code == platform::kSelChange) {
            OnTemplateSelChange();
        }
        return;
    }
    if (code != platform::kClicked) {
        return;
    }
    switch (id) {
        case main_id::kClose:
            OnCloseButton();
            break;
        case main_id::kSelectImage:
            OnSelectImage();
            break;
        case main_id::kPaper:
            OnPaperClicked();
            break;
        case main_id::kPrint:
            // Without a template there is nothing to print.
            if (ClampedTemplate(m_selectedTemplate) >= 0) {
                OnPrint();
            }
            break;
        case main_id::kPrintPreview:
            if (ClampedTemplate(m_selectedTemplate) >= 0) {
                OnPrintPreview();
            }
            break;
        case main_id::kRotate:
            OnRotate();
            break;
        case main_id::kPaste:
            OnPaste();
            break;
        case main_id::kClear:
            OnClear();
            break;
        case main_id::kEditTemplates:
            OnEditTemplates();
            break;
        case main_id::kAbout:
            OnAbout();
            break;
        case main_id::kSettings:
            OnSettings();
            break;
        case main_id::kSecondImage:
            OnSecondImage();
            break;
        case main_id::kBatchPrint:
            OnBatchPrintButton();
            break;
        case platform::kIdCancel:
            // The desktop asks the window to close.
            Dialog::OnCommand(id, code, from);
            break;
        default:
            break;
    }
}

void CMainDialog::OnDestroy() {
    StopUpdateCheck();
    // The place of the window as it stands on the screen, kept whatever
    // "RememberPosition" says; the template the user last saw comes back
    // at the next start.
    platform::Rect r = ScreenRect();
    OptXPos = r.left;
    OptYPos = r.top;
    if (m_selectedTemplate >= 0) {
        OptRecentType = m_selectedTemplate;
    }
    Dialog::OnDestroy();
}
