/*
 * Builds the print preview window and CoverPrinter::OnPrintPreview, which opens it. OnPrintPreview
 * hides the current main window, creates the preview and calls OnFilePrintPreview. That call loads
 * the default printer, sizes the window so the whole printer page fits the screen, makes the
 * preview the program's main window and lays the sheet out once through
 * CoverPrinter::BeginPrinting. Each paint renders the page through CoverPrinter::PrintPage into an
 * offscreen image at the preview's scale and copies it onto the window. Ending the preview by
 * Close, Escape or Print restores the saved main window and clears the printer's m_previewOpen and
 * m_printAreaWarned flags.
 */
#include "printing/print_preview.h"

#include <cairo.h>

#include <algorithm>
#include <optional>

#include "config/language_table.h"
#include "controls/palette.h"
#include "controls/scale.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "platform/ui/dialog.h"
#include "platform/ui/host.h"
#include "printing/cover_printer.h"

using platform::DeviceContext;
using platform::Rect;

namespace {

// Pixel metrics at 96 dots per inch, multiplied by LayoutScale.
constexpr int kBarHeight = 44;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kGap = 8;
constexpr int kMargin = 16;
constexpr int kShadow = 3;
// The window takes at most this share of the screen.
constexpr double kScreenShare = 0.85;

constexpr COLORREF kBarColor = palette::kDarkBackground;
constexpr COLORREF kDeskColor = 0x808080;
constexpr COLORREF kShadowColor = 0x404040;
constexpr COLORREF kPaperColor = 0xFFFFFF;

// The result is truncated toward zero, so 44 at a LayoutScale of 1.5 gives 66.
int Scaled(int pixels) {
    return (int)(pixels * LayoutScale);
}

}  // namespace

CViewPrintPreview::CViewPrintPreview(CoverPrinter& printer, platform::Window* mainWindow)
    : m_pPrinter(&printer), m_pMainWindow(mainWindow) {}

CViewPrintPreview::~CViewPrintPreview() {
    // The main-window role is handed back only if the preview still holds it, so any window set in
    // its place meanwhile is not replaced.
    if (platform::MainWindow() == this)
        platform::SetMainWindow(m_pMainWindow);
    DestroyWindow();
}

bool CViewPrintPreview::OnFilePrintPreview(std::wstring* error) {
    // The application's printer defaults: the default printer as it is set
    // up, whatever a template or the last print dialog chose for a job.
    std::optional<std::string> name = platform::DefaultPrinterName();
    // Each failure below returns before any window is created, so the caller only has to discard
    // this object.
    if (!name) {
        *error = L"No printer is installed.";
        return false;
    }
    std::string why;
    std::optional<platform::Printer> printer = platform::LoadPrinter(*name, &why);
    if (!printer) {
        *error = platform::FromUtf8(why);
        return false;
    }
    m_printer = std::make_unique<platform::PrinterDeviceContext>(std::move(*printer),
                                                                 platform::DeviceMode{});
    const platform::DeviceCaps& caps = m_printer->caps();
    if (caps.physicalWidth <= 0 || caps.physicalHeight <= 0) {
        *error = L"The printer's paper has no size.";
        return false;
    }

    // The whole page, as large as the screen allows.
    platform::Size screen = platform::ScreenSize();
    int bar = Scaled(kBarHeight);
    int margin = Scaled(kMargin);
    int buttons = 2 * Scaled(kButtonWidth) + 3 * Scaled(kGap);
    double roomWidth = screen.width * kScreenShare - 2 * margin;
    double roomHeight = screen.height * kScreenShare - bar - 2 * margin;
    // One scale for both axes keeps the page's proportions. On a 1920x1080 screen at LayoutScale 1
    // the room is 1600 by 842 pixels (1632-32 and 918-44-32). A page of 4960x7016 dots then gives
    // min(0.3226, 0.1200) = 0.12, so the height decides.
    m_scale = std::min(roomWidth / caps.physicalWidth, roomHeight / caps.physicalHeight);
    // The max with 1 keeps the page at least one pixel wide and high, however small the scale
    // makes it.
    int pageWidth = std::max(1, (int)(caps.physicalWidth * m_scale));
    int pageHeight = std::max(1, (int)(caps.physicalHeight * m_scale));
    // The window is never narrower than the button row, which is 2*110+3*8 = 244 pixels at scale
    // 1. The page is centred in whatever width results.
    int width = std::max(pageWidth + 2 * margin, buttons);
    int height = bar + pageHeight + 2 * margin;
    m_pageRect = Rect::from_size((width - pageWidth) / 2, bar + margin, pageWidth, pageHeight);

    std::wstring title = platform::Format(L"Plakato - %s", ::GetText(1005));
    CreateTopLevel(
        nullptr,
        Rect::from_size((screen.width - width) / 2, (screen.height - height) / 2, width, height),
        {.decorated = true}, title);
    // The buttons are centred vertically in the bar: (44-30)/2 = 7 pixels at scale 1.
    int top = (bar - Scaled(kButtonHeight)) / 2;
    m_print.CreateChild(
        *this, ID_FILE_PRINT,
        Rect::from_size(Scaled(kGap), top, Scaled(kButtonWidth), Scaled(kButtonHeight)),
        L"Print...");
    m_close.CreateChild(*this, kPreviewCloseId,
                        Rect::from_size(2 * Scaled(kGap) + Scaled(kButtonWidth), top,
                                        Scaled(kButtonWidth), Scaled(kButtonHeight)),
                        L"Close");
    m_print.SetTabStop(true);
    m_close.SetTabStop(true);
    // From here the preview holds the program's main-window role. OnEndPrintPreview and the
    // destructor give that role back to m_pMainWindow.
    platform::SetMainWindow(this);
    m_print.SetFocus();

    // Layout runs once, when the preview opens; later paints only draw the page.
    OnBeginPrinting();
    return true;
}

void CViewPrintPreview::OnBeginPrinting() {
    // The layout reads only the printer's capabilities.
    DeviceContext measure = DeviceContext::CreateMemory(1, 1);
    CPrintInfo info;
    info.m_bPreview = true;
    // The draw rectangle is the printable area in printer dots, starting at 0,0, as on the real
    // printer page.
    info.m_rectDraw = {0, 0, PrinterCaps().printableWidth, PrinterCaps().printableHeight};
    m_pPrinter->BeginPrinting(PrintTarget{measure, PrinterCaps()}, &info);
}

// Paints the whole client area itself: the bar colour across the top and the grey desk below it.
// OnPaint then draws the shadow and the page over the desk.
bool CViewPrintPreview::OnEraseBackground(DeviceContext& dc) {
    Rect client = ClientRect();
    int bar = Scaled(kBarHeight);
    dc.FillSolidRect({0, 0, client.right, bar}, kBarColor);
    dc.FillSolidRect({0, bar, client.right, client.bottom}, kDeskColor);
    return true;
}

void CViewPrintPreview::OnPaint(DeviceContext& dc) {
    Rect shadow = m_pageRect;
    // The shadow is the page rectangle moved kShadow pixels down and right. Once the page is drawn
    // over it, only its lower and right edges stay visible.
    dc.FillSolidRect({shadow.left + kShadow, shadow.top + kShadow, shadow.right + kShadow,
                      shadow.bottom + kShadow},
                     kShadowColor);
    DrawPage(dc, {m_pageRect.left, m_pageRect.top});
}

void CViewPrintPreview::DrawPage(DeviceContext& dc, platform::Point at) {
    const platform::DeviceCaps& caps = PrinterCaps();
    int width = m_pageRect.width();
    int height = m_pageRect.height();
    // The image is the page's size in screen pixels, so each paint renders the page once at
    // preview scale and copies it with one BitBlt.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    {
        // Addressed in printer dots, as the printer's own page is.
        DeviceContext page(surface, m_scale);
        if (page.ok()) {
            page.FillSolidRect({0, 0, caps.physicalWidth, caps.physicalHeight}, kPaperColor);
            // The paper is first filled white over the whole physical page. Moving the origin to
            // the printable offset and clipping to the printable size then makes 0,0 the first
            // printable dot, as on the printer, and anything drawn in the margins stays hidden.
            page.OffsetOrigin(caps.offsetX, caps.offsetY);
            page.IntersectClipRect({0, 0, caps.printableWidth, caps.printableHeight});
            CPrintInfo info;
            info.m_bPreview = true;
            info.m_rectDraw = {0, 0, caps.printableWidth, caps.printableHeight};
            m_pPrinter->PrintPage(PrintTarget{page, caps}, &info);
        }
    }
    // The inner block has already ended here, so the drawing context is destroyed before the
    // surface is flushed and read back as a source.
    cairo_surface_flush(surface);
    DeviceContext source(surface);
    if (source.ok())
        dc.BitBlt(at.x, at.y, width, height, source, 0, 0);
    // This function's reference to the surface is released on every path, whether or not either
    // context was usable.
    cairo_surface_destroy(surface);
}

void CViewPrintPreview::OnCommand(int id, int code, platform::Window&) {
    // Only clicks are acted on; other notifications from the child buttons are ignored.
    if (code != platform::kClicked)
        return;
    if (id == ID_FILE_PRINT)
        OnFilePrint();
    else if (id == kPreviewCloseId)
        OnEndPrintPreview();  // also the window's close button
}

// Escape ends the preview just as Close does; any other key is left unhandled and gives false.
bool CViewPrintPreview::OnDialogKey(const platform::KeyEvent& e) {
    if (e.key != platform::kKeyEscape)
        return false;
    OnEndPrintPreview();
    return true;
}

void CViewPrintPreview::OnEndPrinting() {
    // The printer's printable-area warning flag is cleared each time a preview ends.
    m_pPrinter->m_printAreaWarned = false;
}

void CViewPrintPreview::OnEndPrintPreview() {
    // This test makes a second end do nothing. Print ends the preview before printing, so a later
    // Close does not restore the main window again.
    if (!IsVisible())
        return;  // ended already
    OnEndPrinting();
    if (m_pMainWindow)
        m_pMainWindow->Show(true);
    platform::SetMainWindow(m_pMainWindow);
    m_pPrinter->m_previewOpen = false;
    // The preview is only hidden here, and the CoverPrinter keeps it in m_preview. Because
    // m_previewOpen is now false, the next OnPrintPreview builds a new preview in its place, and
    // this one's destructor then destroys its window.
    Show(false);
}

void CViewPrintPreview::OnFilePrint() {
    if (!IsVisible())
        return;
    // The preview ends before OnPrint, so the main window is shown again and holds the main role
    // while printing runs.
    OnEndPrintPreview();
    m_pPrinter->OnPrint();
}

void CoverPrinter::OnPrintPreview() {
    // A request while a preview is open only raises and focuses that preview instead of building
    // another.
    if (m_previewOpen && m_preview) {
        m_preview->BringToTop();
        m_preview->SetFocus();
        return;
    }
    // The current main window is kept before it is hidden, so the preview can restore it however
    // the preview ends.
    platform::Window* mainWindow = platform::MainWindow();
    if (mainWindow)
        mainWindow->Show(false);
    m_preview = std::make_unique<CViewPrintPreview>(*this, mainWindow);
    // The flag is set before OnFilePrintPreview, so the layout that call runs happens while the
    // preview counts as open.
    m_previewOpen = true;
    std::wstring error;
    if (!m_preview->OnFilePrintPreview(&error)) {
        // Without a preview the main window must come back, or the program
        // would be left with no window at all.
        m_preview.reset();
        m_previewOpen = false;
        // Clearing the warning flag here matches what OnEndPrinting does when a preview that did
        // open ends.
        m_printAreaWarned = false;
        platform::SetMainWindow(mainWindow);
        if (mainWindow)
            mainWindow->Show(true);
        // The failure is reported only after the main window has been shown again.
        Hooks().ReportPreviewFailure(error);
    }
}
