// The print preview: a top-level window of its own that shows the sheet
// Print would produce, on the page of the default printer with that
// printer's defaults, scaled to the screen and drawn through the main
// window's page layout and cover drawing. Print ends the preview and runs
// the print job with its dialog; Close, Escape and the window's close button
// end it and bring the main window back.
#pragma once

#include <memory>
#include <string>

#include "controls/modern_ui_button.h"
#include "platform/gfx/geometry.h"
#include "platform/print/printer_device_context.h"
#include "platform/ui/notify.h"
#include "platform/ui/window.h"

class CoverPrinter;

// The preview's Print button sends the program's print command.
constexpr int ID_FILE_PRINT = 57607;
// Its Close button is the window's cancel, which the desktop's close button
// sends too.
constexpr int kPreviewCloseId = platform::kIdCancel;

class CViewPrintPreview : public platform::Window {
  public:
    // `mainWindow` is the hidden main window, shown again when the preview
    // ends; null when the program has none.
    CViewPrintPreview(CoverPrinter& printer, platform::Window* mainWindow);
    ~CViewPrintPreview() override;

    // Takes the default printer's page, opens the window centred on the
    // screen as the program's main window and lays the sheet out (which may
    // warn once about the printable area). False, with `error` set and no
    // window, when there is no printer to lay out for.
    bool OnFilePrintPreview(std::wstring* error);

    // The printer page's place in the window and its screen pixels per
    // printer dot.
    platform::Rect PageRect() const { return m_pageRect; }
    double PageScale() const { return m_scale; }
    // What the layout and drawing read: the printer's capabilities.
    const platform::DeviceCaps& PrinterCaps() const { return m_printer->caps(); }

    void OnPaint(platform::DeviceContext& dc) override;
    bool OnEraseBackground(platform::DeviceContext& dc) override;
    void OnCommand(int id, int code, platform::Window& from) override;
    bool OnDialogKey(const platform::KeyEvent& e) override;

    CoverPrinter* m_pPrinter;
    platform::Window* m_pMainWindow;
    CModernUIButton m_print;
    CModernUIButton m_close;

  private:
    void OnBeginPrinting();
    // Draws the printer page at `scale` into `dc` with its corner at `at`.
    void DrawPage(platform::DeviceContext& dc, platform::Point at);
    void OnEndPrinting();
    // Ends the preview: the main window comes back, this one is hidden.
    void OnEndPrintPreview();
    // Print: ends the preview, then prints with the print dialog.
    void OnFilePrint();

    // Never started: it only reports the printer's page.
    std::unique_ptr<platform::PrinterDeviceContext> m_printer;
    platform::Rect m_pageRect;
    double m_scale = 0;
};
