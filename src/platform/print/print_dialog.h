// The program's one print dialog: GTK's print dialog, seeded from and read
// back into a DeviceMode. The printer, the device mode and GTK's own
// settings carry over from one job to the next.
#pragma once

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/print/device_mode.h"
#include "platform/print/printer.h"
#include "platform/print/printer_device_context.h"

namespace platform {

inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

class PrintDialog {
  public:
    PrintDialog() = default;
    PrintDialog(const PrintDialog&) = delete;
    PrintDialog& operator=(const PrintDialog&) = delete;
    ~PrintDialog();

    // Before the first job: the default printer with its defaults (an empty
    // device mode). Afterwards the printer and device mode are kept as they
    // are. False when there is no printer at all.
    bool GetDefaults();
    // The device mode of the held printer; nullptr before GetDefaults found
    // one.
    DeviceMode* GetDevMode() { return mode_ ? &*mode_ : nullptr; }
    const std::string& printerName() const { return printer_; }

    // The held printer as CUPS describes it now.
    std::optional<Printer> LoadCurrentPrinter(std::string* error = nullptr) const;

    // The device mode a job on `printer` needs, asked when the user selects
    // another printer in the dialog than the one it opened on.
    using Preparation = std::function<DeviceMode(const Printer& printer)>;

    // Shows GTK's print dialog, modal to `parent`, on the held printer and
    // device mode. When the user selects another printer and `prepare` is
    // given, the dialog is seeded again with what `prepare` gives for it
    // (its paper and options; copies and page range stay as the user set
    // them), so that it shows what will print; choices made after that are
    // the user's. Print takes back the chosen printer and its settings and
    // gives kDialogOk; Cancel or closing changes nothing and gives
    // kDialogCancel.
    int DoModal(GtkWindow* parent = nullptr, Preparation prepare = {});

    // A print job on the held printer with the held device mode; nullptr
    // with `error` set when the printer cannot be read.
    std::unique_ptr<PrinterDeviceContext> CreatePrinterDC(std::string* error = nullptr) const;

#ifdef PLAKATO_TEST_HOOKS
    // Tests play the user without a display. The dialog holds `printer` and
    // `mode` as a previous job left them.
    void HoldForTests(std::string printer, DeviceMode mode);
    // From now on DoModal asks `answer` instead of showing GTK's dialog: it
    // gets the held printer and device mode, may change both, and gives
    // kDialogOk or kDialogCancel. A preparation given to DoModal is not asked
    // then: the answer stands for every choice the user made.
    using Answer = std::function<int(std::string& printer, DeviceMode& mode)>;
    void AnswerForTests(Answer answer) {
        answer_ = std::move(answer);
    }
#endif

  private:
    struct Reseeding;
    static void OnPrinterSelected(GtkPrintUnixDialog* dialog, GParamSpec*, gpointer reseeding);

    // Gives the dialog `printer` (named `name`) with `mode` over `base`
    // (GTK's settings to start from; a fresh set when null).
    static void Seed(GtkPrintUnixDialog* dialog, const std::string& name, const Printer* printer,
                     const DeviceMode& mode, GtkPrintSettings* base);
    // Takes back the chosen printer and its settings, over `mode` as the
    // dialog was last seeded with it.
    void ReadBack(GtkPrintUnixDialog* dialog, const std::string& seededPrinter, DeviceMode mode);

    std::string printer_;
    std::optional<DeviceMode> mode_;
    GtkPrintSettings* settings_ = nullptr;  // GTK's settings of the last job
#ifdef PLAKATO_TEST_HOOKS
    Answer answer_;
#endif
};

}  // namespace platform
