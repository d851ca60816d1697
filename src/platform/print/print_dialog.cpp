#include "platform/print/print_dialog.h"

#include <cmath>

#include "platform/print/choice_map.h"
#include "platform/text/codecs.h"

namespace platform {

namespace {

// GTK keeps a PPD option under "cups-" and its keyword; some also under a
// name of its own.
constexpr const char* kInputSlot = "cups-InputSlot";
constexpr const char* kMediaType = "cups-MediaType";
constexpr const char* kResolution = "cups-Resolution";

std::optional<GtkPrintQuality> GtkQualityFor(int quality) {
    switch (quality) {
        case kQualityHigh:
            return GTK_PRINT_QUALITY_HIGH;
        case kQualityMedium:
            return GTK_PRINT_QUALITY_NORMAL;
        case kQualityLow:
            return GTK_PRINT_QUALITY_LOW;
        case kQualityDraft:
            return GTK_PRINT_QUALITY_DRAFT;
        default:
            return std::nullopt;
    }
}

const char* SettingOf(GtkPrintSettings* settings, const char* key, const char* otherKey) {
    const char* value = gtk_print_settings_get(settings, key);
    if (!value || !*value)
        value = otherKey ? gtk_print_settings_get(settings, otherKey) : nullptr;
    return value && *value ? value : nullptr;
}

// The printer's paper that GTK's paper size stands for: by its PPD name,
// else by its size (to half a point).
const Paper* PaperOf(const Printer& printer, GtkPaperSize* size) {
    if (!size)
        return nullptr;
    if (const char* ppd = gtk_paper_size_get_ppd_name(size))
        if (const Paper* p = printer.FindPaper(ppd))
            return p;
    if (const Paper* p = printer.FindPaper(gtk_paper_size_get_name(size)))
        return p;
    double w = gtk_paper_size_get_width(size, GTK_UNIT_POINTS);
    double h = gtk_paper_size_get_height(size, GTK_UNIT_POINTS);
    for (const Paper& p : printer.papers)
        if (std::abs(p.width - w) < 0.5 && std::abs(p.length - h) < 0.5)
            return &p;
    return nullptr;
}

}  // namespace

PrintDialog::~PrintDialog() {
    if (settings_)
        g_object_unref(settings_);
}

bool PrintDialog::GetDefaults() {
    if (mode_)
        return true;
    std::optional<std::string> name = DefaultPrinterName();
    if (!name)
        return false;
    printer_ = *name;
    mode_.emplace();
    return true;
}

std::optional<Printer> PrintDialog::LoadCurrentPrinter(std::string* error) const {
    if (printer_.empty()) {
        if (error)
            *error = "no printer is installed";
        return std::nullopt;
    }
    return LoadPrinter(printer_, error);
}

std::unique_ptr<PrinterDeviceContext> PrintDialog::CreatePrinterDC(std::string* error) const {
    std::optional<Printer> printer = LoadCurrentPrinter(error);
    if (!printer)
        return nullptr;
    return std::make_unique<PrinterDeviceContext>(std::move(*printer),
                                                  mode_.value_or(DeviceMode{}));
}

void PrintDialog::Seed(GtkPrintUnixDialog* dialog, const std::string& name, const Printer* printer,
                       const DeviceMode& mode, GtkPrintSettings* base) {
    GtkPrintSettings* settings = base ? gtk_print_settings_copy(base) : gtk_print_settings_new();
    if (!name.empty())
        gtk_print_settings_set_printer(settings, name.c_str());
    // What the device mode leaves open goes back to the printer's default.
    gtk_print_settings_unset(settings, kInputSlot);
    gtk_print_settings_unset(settings, GTK_PRINT_SETTINGS_DEFAULT_SOURCE);
    gtk_print_settings_unset(settings, kMediaType);
    gtk_print_settings_unset(settings, GTK_PRINT_SETTINGS_MEDIA_TYPE);
    gtk_print_settings_unset(settings, kResolution);
    gtk_print_settings_unset(settings, GTK_PRINT_SETTINGS_QUALITY);

    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPageOrientation orientation = mode.orientation == kOrientationLandscape
                                         ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                         : GTK_PAGE_ORIENTATION_PORTRAIT;
    gtk_print_settings_set_orientation(settings, orientation);
    gtk_page_setup_set_orientation(setup, orientation);
    if (mode.copies)
        gtk_print_settings_set_n_copies(settings, *mode.copies);

    if (printer) {
        const Paper& paper = JobPaper(*printer, mode);
        GtkPaperSize* size = gtk_paper_size_new_from_ppd(
            paper.keyword.c_str(), ToUtf8(paper.name).c_str(), paper.width, paper.length);
        gtk_page_setup_set_paper_size(setup, size);
        gtk_print_settings_set_paper_size(settings, size);
        gtk_paper_size_free(size);

        if (mode.defaultSource)
            if (const PrinterChoice* slot = InputSlotForSource(*printer, *mode.defaultSource)) {
                gtk_print_settings_set(settings, kInputSlot, slot->keyword.c_str());
                gtk_print_settings_set_default_source(settings, slot->keyword.c_str());
            }
        if (mode.mediaType)
            if (const PrinterChoice* type = MediaTypeForNumber(*printer, *mode.mediaType)) {
                gtk_print_settings_set(settings, kMediaType, type->keyword.c_str());
                gtk_print_settings_set_media_type(settings, type->keyword.c_str());
            }
        if (mode.printQuality) {
            if (auto quality = GtkQualityFor(*mode.printQuality))
                gtk_print_settings_set_quality(settings, *quality);
            else if (const Resolution* r = ResolutionForQuality(*printer, *mode.printQuality))
                gtk_print_settings_set(settings, kResolution, r->keyword.c_str());
        }
    }
    gtk_print_unix_dialog_set_settings(dialog, settings);
    gtk_print_unix_dialog_set_page_setup(dialog, setup);
    g_object_unref(setup);
    g_object_unref(settings);
}

void PrintDialog::ReadBack(GtkPrintUnixDialog* dialog, const std::string& seededPrinter,
                           DeviceMode mode) {
    GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(dialog);
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
    if (settings_)
        g_object_unref(settings_);
    settings_ = settings;

    std::string name = chosen ? gtk_printer_get_name(chosen) : seededPrinter;
    if (name != seededPrinter) {
        // A printer the dialog was not seeded for: the numbers still mean
        // the same kinds of choice, but a paper keyword of the old printer
        // may not exist there.
        mode.paper.reset();
    }
    printer_ = name;
    GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(dialog);
    if (setup)
        mode.orientation = gtk_page_setup_get_orientation(setup) == GTK_PAGE_ORIENTATION_LANDSCAPE
                               ? kOrientationLandscape
                               : kOrientationPortrait;
    int copies = gtk_print_settings_get_n_copies(settings);
    mode.copies = copies >= 1 && copies <= 999 ? copies : 1;

    if (std::optional<Printer> printer = LoadPrinter(printer_)) {
        if (setup)
            if (const Paper* paper = PaperOf(*printer, gtk_page_setup_get_paper_size(setup)))
                mode.paper = paper->keyword;
        if (const char* slot = SettingOf(settings, kInputSlot, GTK_PRINT_SETTINGS_DEFAULT_SOURCE))
            if (int n = SourceForInputSlot(*printer, slot); n >= 0)
                mode.defaultSource = n;
        if (const char* type = SettingOf(settings, kMediaType, GTK_PRINT_SETTINGS_MEDIA_TYPE))
            if (int n = NumberForMediaType(*printer, type); n >= 0)
                mode.mediaType = n;
        // A resolution other than the one the quality gives is the user's
        // choice; the printer's own default leaves a quality level as it is.
        if (const char* keyword = gtk_print_settings_get(settings, kResolution))
            if (const Resolution* r = printer->FindResolution(keyword))
                if (r->x != JobResolution(*printer, mode).x)
                    mode.printQuality = r->x;
    }
    mode_ = mode;
}

#ifdef PLAKATO_TEST_HOOKS
void PrintDialog::HoldForTests(std::string printer, DeviceMode mode) {
    printer_ = std::move(printer);
    mode_ = std::move(mode);
}
#endif

// What the dialog was last seeded with, while it runs.
struct PrintDialog::Reseeding {
    Preparation prepare;
    std::string printer;
    DeviceMode mode;
    bool busy = false;
};

void PrintDialog::OnPrinterSelected(GtkPrintUnixDialog* dialog, GParamSpec*, gpointer data) {
    auto& r = *static_cast<Reseeding*>(data);
    GtkPrinter* selected = gtk_print_unix_dialog_get_selected_printer(dialog);
    // GTK tells again once it has the printer's details (its papers and
    // options); seeding before would be overwritten.
    if (r.busy || !selected || !gtk_printer_has_details(selected))
        return;
    std::string name = gtk_printer_get_name(selected);
    if (name == r.printer)
        return;  // the printer it was seeded for: the user's choices stay
    std::optional<Printer> printer = LoadPrinter(name);
    if (!printer)
        return;  // not ours to describe: GTK's own choices for it stand
    r.printer = name;
    r.mode = r.prepare(*printer);
    r.busy = true;
    GtkPrintSettings* current = gtk_print_unix_dialog_get_settings(dialog);
    Seed(dialog, name, &*printer, r.mode, current);
    g_object_unref(current);
    // GTK builds a printer's option widgets from the seeded settings only
    // when the printer is selected; a change of the manual capabilities is
    // its one public way to build them again for the selected printer.
    // Changed and put back, the dialog ends as it was, with the new seed.
    GtkPrintCapabilities caps = gtk_print_unix_dialog_get_manual_capabilities(dialog);
    gtk_print_unix_dialog_set_manual_capabilities(
        dialog, static_cast<GtkPrintCapabilities>(caps ^ GTK_PRINT_CAPABILITY_PREVIEW));
    gtk_print_unix_dialog_set_manual_capabilities(dialog, caps);
    r.busy = false;
}

int PrintDialog::DoModal(GtkWindow* parent, Preparation prepare) {
#ifdef PLAKATO_TEST_HOOKS
    if (answer_) {
        std::string printer = printer_;
        DeviceMode mode = mode_.value_or(DeviceMode{});
        if (answer_(printer, mode) != kDialogOk)
            return kDialogCancel;
        printer_ = printer;
        mode_ = mode;
        return kDialogOk;
    }
#endif
    std::optional<Printer> printer = LoadCurrentPrinter();
    GtkWidget* widget = gtk_print_unix_dialog_new(nullptr, parent);
    auto* dialog = GTK_PRINT_UNIX_DIALOG(widget);
    gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
    gtk_print_unix_dialog_set_has_selection(dialog, FALSE);
    Reseeding reseeding{std::move(prepare), printer_, mode_.value_or(DeviceMode{})};
    Seed(dialog, printer_, printer ? &*printer : nullptr, reseeding.mode, settings_);
    if (reseeding.prepare)
        g_signal_connect(dialog, "notify::selected-printer", G_CALLBACK(OnPrinterSelected),
                         &reseeding);
    gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
    int response = gtk_dialog_run(GTK_DIALOG(widget));
    bool print = response == GTK_RESPONSE_OK;
    if (print)
        ReadBack(dialog, reseeding.printer, reseeding.mode);
    gtk_widget_destroy(widget);
    return print ? kDialogOk : kDialogCancel;
}

}  // namespace platform
