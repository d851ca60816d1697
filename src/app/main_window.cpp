// The window half of the main window: construction, layout, translation,
// painting, dragging and the dispatch of the controls' notifications.
#include <algorithm>

#include "app/main_dialog_template.h"
#include "app/main_layout.h"
#include "app/window_position.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/scale.h"
#include "platform/gfx/device_context.h"
#include "platform/ui/host.h"
#include "platform/ui/notify.h"
#include "printing/main_dialog.h"
#include "printing/print_preview.h"
#include "templates/cover_template.h"

namespace {

constexpr COLORREF kBackground = 0x2B2B2B;

// Tiles in the order of m_tiles; the power tile last.
constexpr std::array<int, 12> kTileIds = {1010, 1014, 1018, 1013, 1012, 1011,
                                          1009, 1008, 1007, 1016, 1027, 1};

struct Translation {
    int textId;
    int controlId;
};
constexpr Translation kTranslations[] = {
    {1000, 1001}, {1001, 1011}, {1002, 1013}, {1003, 1014}, {1004, 1012}, {1005, 1009},
    {1008, 1008}, {1007, 1010}, {1009, 1007}, {1010, 1016}, {1013, 1027}, {1014, 1018},
};

}  // namespace

CMainDialog::CMainDialog() : Dialog(MainDialogTemplate(), nullptr) {
    m_selectedTemplate = OptRecentType;
}

CMainDialog::~CMainDialog() = default;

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

    BindItem(m_titleHeader, 1001);
    BindItem(m_statusHeader, 1000);
    m_statusHeader.m_pathEllipsis = true;
    m_statusHeader.m_rightAlign = true;
    m_statusHeader.m_fontName = L"Segoe UI Light";
    m_statusHeader.m_fontSize = ScaledFontSize(180);
    m_statusHeader.m_font =
        platform::Font::FromPointSize(m_statusHeader.m_fontSize, m_statusHeader.m_fontName);
    m_statusHeader.Invalidate();

    const MainLayoutMetrics m = ComputeMainLayoutMetrics(LayoutScale);
    const int top = Child(1015)->WindowRect().top;
    for (const TilePlacement& place : LeftTilePlacements(m, top)) {
        CTile& tile = *TileOf(place.id);
        BindItem(tile, place.id);
        tile.SetColor(place.color);
        tile.SetImages(place.icon, nullptr);
        if (place.id == 1014) {
            tile.m_centerIcon = false;
            tile.m_iconX = -1;
            tile.m_iconY = -1;
            tile.Invalidate();
        }
        tile.Move(place.rect);
    }

    BindItem(m_paper, 1015);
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

    CTile& power = *TileOf(1);
    BindItem(power, 1);
    power.SetColor(kBackground);
    power.SetImages(L"IDP_DARK_POWER", L"IDP_DARK_POWER_HOVER");

    BindItem(m_templateCombo, 1017);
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

    TranslateControls();
    return true;
}

void CMainDialog::TranslateControls() {
    for (const Translation& t : kTranslations) {
        if (platform::Window* control = Child(t.controlId)) {
            SetWindowTextById(*control, t.textId);
        }
    }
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
    if (id == 1017) {
        if (code == platform::kSelChange) {
            OnTemplateSelChange();
        }
        return;
    }
    if (code != platform::kClicked) {
        return;
    }
    switch (id) {
        case 1:
            OnCloseButton();
            break;
        case 1010:
            OnSelectImage();
            break;
        case 1015:
            OnPaperClicked();
            break;
        case 1012:
            // Without a template there is nothing to print.
            if (ClampedTemplate(m_selectedTemplate) >= 0) {
                OnPrint();
            }
            break;
        case 1009:
            if (ClampedTemplate(m_selectedTemplate) >= 0) {
                OnPrintPreview();
            }
            break;
        case 1007:
            OnRotate();
            break;
        case 1016:
            OnPaste();
            break;
        case 1027:
            OnClear();
            break;
        case platform::kIdCancel:
            // The desktop asks the window to close.
            Dialog::OnCommand(id, code, from);
            break;
        default:
            // About, second image, settings, templates and batch printing
            // open dialogs of their own.
            break;
    }
}

void CMainDialog::OnDestroy() {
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
