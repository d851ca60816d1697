// The image file dialog on GTK's own file chooser dialog (not the portal
// one, which cannot hold a panel of ours): the filters, the first folder,
// and the panel built from template 129 as the chooser's extra widget.
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/file_dialog/extended_file_dialog.h"
#include "app/file_dialog/file_dialog_chooser.h"
#include "platform/files/native_path.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/font.h"
#include "platform/text/codecs.h"
#include "platform/ui/loop.h"
#include "platform/ui/notify.h"

namespace {

int ScreenDpi() {
    GdkScreen* screen = gdk_screen_get_default();
    const double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
    return dpi > 0 ? static_cast<int>(dpi + 0.5) : 96;
}

std::vector<std::wstring> TakeFilenames(GSList* names) {
    std::vector<std::wstring> paths;
    for (GSList* n = names; n; n = n->next) {
        paths.push_back(platform::FromUtf8(static_cast<const char*>(n->data)));
    }
    g_slist_free_full(names, g_free);
    return paths;
}

class GtkChooser : public FileChooser {
  public:
    int Run(CExtendedFileDialog& dialog, std::vector<std::wstring>& paths) override;
    std::wstring CurrentPath() override;

  private:
    struct Control {
        FileDialogItem* item = nullptr;
        GtkWidget* widget = nullptr;
        int room = 0;  // a line's width up to the preview, in pixels; 0: any
    };

    GtkWidget* BuildPanel();
    void Sync();

    static gboolean OnDrawPreview(GtkWidget* widget, cairo_t* cr, gpointer self);
    // The chooser, frame included, inside the work area of its monitor:
    // GTK sizes it from its own settings when it maps it, and the window
    // manager frames it after that.
    static void FitToWorkArea(GtkWidget* window);
    static void OnMapped(GtkWidget* window, gpointer);
    static gboolean OnConfigured(GtkWidget* window, GdkEventConfigure*, gpointer);
    static void OnToggled(GtkToggleButton* button, gpointer self);
    static void OnSelectionChanged(GtkFileChooser*, gpointer self);
    static gboolean OnFilter(const GtkFileFilterInfo* info, gpointer filter);

    CExtendedFileDialog* dialog_ = nullptr;
    GtkWidget* chooser_ = nullptr;
    GtkWidget* preview_ = nullptr;
    std::vector<Control> controls_;
    bool syncing_ = false;
};

// The program's window the user works in, so that the chooser stays above it.
GtkWindow* ActiveProgramWindow() {
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        GtkWindow* window = GTK_WINDOW(w->data);
        if (gtk_widget_get_visible(GTK_WIDGET(window)) &&
            (gtk_window_is_active(window) || !found)) {
            found = window;
        }
    }
    g_list_free(windows);
    return found;
}

// Between a line of the panel and the preview beside it, in pixels.
constexpr int kPreviewGap = 4;

// A line wider than its room ("1418 x 1210 pixels" in a wide face) is drawn
// smaller rather than cut by the preview.
void FitLabel(GtkWidget* label, const std::string& text, int room) {
    PangoAttrList* attributes = pango_attr_list_new();
    if (room > 0) {
        PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        g_object_unref(layout);
        if (width > room) {
            pango_attr_list_insert(attributes,
                                   pango_attr_scale_new(static_cast<double>(room) / width));
        }
    }
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
}

// The work area of the chooser's monitor: the screen less the desktop's
// panels.
GdkRectangle WorkArea(GtkWidget* window) {
    GdkRectangle area{0, 0, 0, 0};
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    GdkMonitor* monitor = gdkWindow ? gdk_display_get_monitor_at_window(display, gdkWindow)
                                    : gdk_display_get_primary_monitor(display);
    if (!monitor) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

// The panel's places are dialog units of "MS Shell Dlg" 8 pt; its texts
// get the face that stands in for it at that size, so that they fit, and
// its check box none of the theme's minimum sizes, so that it keeps to its
// 10 units' height as the dialogs' check boxes do.
void UseTemplateFont() {
    static GtkCssProvider* css = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                                  GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return provider;
    }();
    // The language may have changed since the last dialog: its script's
    // face follows the stand-in.
    std::string families;
    for (const std::string& family : platform::Font::FromPointSize(80, L"DejaVu Sans").families()) {
        families += (families.empty() ? "\"" : ", \"") + family + "\"";
    }
    const std::string style = "#plakato-file-panel, #plakato-file-panel * { font: 8pt " + families +
                              "; }"
                              " #plakato-file-panel checkbutton { padding: 0; min-height: 0; }"
                              " #plakato-file-panel check { min-width: 12px; min-height: 12px;"
                              " margin: 0 4px 0 0; padding: 0; }";
    GError* error = nullptr;
    if (!gtk_css_provider_load_from_data(css, style.c_str(), -1, &error)) {
        g_warning("file panel style: %s", error ? error->message : "?");
    }
    g_clear_error(&error);
}

GtkWidget* GtkChooser::BuildPanel() {
    const int dpi = ScreenDpi();
    const platform::DialogTemplate& t = PreviewPanelTemplate();
    UseTemplateFont();
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_name(fixed, "plakato-file-panel");
    gtk_widget_set_size_request(fixed, platform::DialogUnitsToPixelsX(t.cx, dpi),
                                platform::DialogUnitsToPixelsY(t.cy, dpi));
    controls_.clear();
    platform::Rect preview;
    for (const FileDialogItem& item : dialog_->PanelItems()) {
        const platform::DialogItem& d = item.m_item;
        if (d.kind == platform::ItemKind::OwnerDrawnButton) {
            preview = platform::DialogUnitsToPixels(d.x, d.y, d.cx, d.cy, dpi);
        }
    }
    for (FileDialogItem& item : dialog_->PanelItems()) {
        const platform::DialogItem& d = item.m_item;
        const platform::Rect r = platform::DialogUnitsToPixels(d.x, d.y, d.cx, d.cy, dpi);
        int room = 0;
        GtkWidget* widget = nullptr;
        switch (d.kind) {
            case platform::ItemKind::GroupBox:
                widget = gtk_frame_new(nullptr);
                break;
            case platform::ItemKind::CheckBox:
                widget = gtk_check_button_new_with_label("");
                g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), this);
                break;
            case platform::ItemKind::OwnerDrawnButton:
                widget = gtk_drawing_area_new();
                g_signal_connect(widget, "draw", G_CALLBACK(OnDrawPreview), this);
                preview_ = widget;
                break;
            default:
                widget = gtk_label_new("");
                gtk_label_set_xalign(GTK_LABEL(widget), 0);
                // A line beside the preview may use the room up to it.
                if (!preview.is_empty() && r.right <= preview.left) {
                    room = preview.left - kPreviewGap - r.left;
                }
                break;
        }
        gtk_widget_set_size_request(widget, room > 0 ? room : r.width(), r.height());
        gtk_widget_set_name(widget, ("item" + std::to_string(d.id)).c_str());
        gtk_fixed_put(GTK_FIXED(fixed), widget, r.left, r.top);
        controls_.push_back({&item, widget, room});
    }
    return fixed;
}

void GtkChooser::Sync() {
    syncing_ = true;
    for (const Control& c : controls_) {
        const std::string text = platform::ToUtf8(c.item->m_text);
        switch (c.item->m_item.kind) {
            case platform::ItemKind::GroupBox:
                gtk_frame_set_label(GTK_FRAME(c.widget), text.c_str());
                break;
            case platform::ItemKind::CheckBox:
                gtk_button_set_label(GTK_BUTTON(c.widget), text.c_str());
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.widget), c.item->m_checked);
                break;
            case platform::ItemKind::OwnerDrawnButton:
                gtk_widget_queue_draw(c.widget);
                break;
            default:
                gtk_label_set_text(GTK_LABEL(c.widget), text.c_str());
                FitLabel(c.widget, text, c.room);
                break;
        }
    }
    syncing_ = false;
}

gboolean GtkChooser::OnDrawPreview(GtkWidget* widget, cairo_t* cr, gpointer self) {
    auto* chooser = static_cast<GtkChooser*>(self);
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    {
        platform::DeviceContext dc(surface);
        chooser->dialog_->m_preview.DrawItem({dc, {0, 0, width, height}, 0});
    }
    cairo_surface_flush(surface);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
    return TRUE;
}

void GtkChooser::FitToWorkArea(GtkWidget* window) {
    GdkWindow* surface = gtk_widget_get_window(window);
    if (!surface || !gtk_widget_get_mapped(window)) {
        return;
    }
    const GdkRectangle area = WorkArea(window);
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    // The window manager's frame (title bar, borders) counts too; until it
    // has framed the window the frame is the window alone.
    GdkRectangle frame;
    gdk_window_get_frame_extents(surface, &frame);
    const bool framed = frame.width >= width && frame.height >= height;
    const int borderWidth = framed ? frame.width - width : 0;
    const int borderHeight = framed ? frame.height - height : 0;
    // Never below the chooser's minimum: GTK would not go there, and each
    // try would come back as another configure.
    GtkRequisition minimum;
    gtk_widget_get_preferred_size(window, &minimum, nullptr);
    const int fitWidth = std::max(std::min(width, area.width - borderWidth), minimum.width);
    const int fitHeight = std::max(std::min(height, area.height - borderHeight), minimum.height);
    if (fitWidth < width || fitHeight < height) {
        gtk_window_resize(GTK_WINDOW(window), std::min(fitWidth, width),
                          std::min(fitHeight, height));
    }
    if (!framed) {
        return;
    }
    // Back inside the work area when the frame stood partly outside; the
    // position of a window is that of its frame's corner.
    const int frameWidth = std::min(fitWidth, width) + borderWidth;
    const int frameHeight = std::min(fitHeight, height) + borderHeight;
    const int x = std::clamp(frame.x, area.x, std::max(area.x, area.x + area.width - frameWidth));
    const int y = std::clamp(frame.y, area.y, std::max(area.y, area.y + area.height - frameHeight));
    if (x != frame.x || y != frame.y) {
        gtk_window_move(GTK_WINDOW(window), x, y);
    }
}

void GtkChooser::OnMapped(GtkWidget* window, gpointer) {
    FitToWorkArea(window);
}

gboolean GtkChooser::OnConfigured(GtkWidget* window, GdkEventConfigure*, gpointer) {
    // After GTK has taken the new size in (its own handler ends the
    // signal), once for a burst of configures.
    constexpr const char* kPending = "plakato-fit-pending";
    if (!g_object_get_data(G_OBJECT(window), kPending)) {
        g_object_set_data(G_OBJECT(window), kPending, GINT_TO_POINTER(1));
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            [](gpointer data) {
                auto* w = static_cast<GtkWidget*>(data);
                g_object_set_data(G_OBJECT(w), kPending, nullptr);
                FitToWorkArea(w);
                return G_SOURCE_REMOVE;
            },
            g_object_ref(window), g_object_unref);
    }
    return FALSE;
}

void GtkChooser::OnToggled(GtkToggleButton* button, gpointer self) {
    auto* chooser = static_cast<GtkChooser*>(self);
    if (chooser->syncing_) {
        return;
    }
    chooser->dialog_->SetChecked(gtk_toggle_button_get_active(button));
    chooser->dialog_->OnShowPreview();
    chooser->Sync();
}

void GtkChooser::OnSelectionChanged(GtkFileChooser*, gpointer self) {
    auto* chooser = static_cast<GtkChooser*>(self);
    chooser->dialog_->OnFileNameChange();
    chooser->Sync();
}

gboolean GtkChooser::OnFilter(const GtkFileFilterInfo* info, gpointer filter) {
    if (!info->display_name) {
        return FALSE;
    }
    return FileFilterMatches(*static_cast<const FileFilter*>(filter),
                             platform::FromUtf8(info->display_name));
}

int GtkChooser::Run(CExtendedFileDialog& dialog, std::vector<std::wstring>& paths) {
    dialog_ = &dialog;
    chooser_ =
        gtk_file_chooser_dialog_new(platform::ToUtf8(dialog.Title()).c_str(), ActiveProgramWindow(),
                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                    "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser_);
    gtk_window_set_modal(GTK_WINDOW(chooser_), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(chooser_), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_select_multiple(files, dialog.MultiSelect());
    gtk_file_chooser_set_local_only(files, TRUE);
    for (const FileFilter& f : dialog.Filters()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, platform::ToUtf8(f.label).c_str());
        gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, OnFilter,
                                   const_cast<FileFilter*>(&f), nullptr);
        gtk_file_chooser_add_filter(files, filter);
        if (&f == &dialog.Filters().front()) {
            gtk_file_chooser_set_filter(files, filter);
        }
    }
    if (!dialog.InitialFolder().empty()) {
        if (std::optional<std::string> folder = platform::NativePath(dialog.InitialFolder())) {
            gtk_file_chooser_set_current_folder(files, folder->c_str());
        }
    }
    GtkWidget* panel = BuildPanel();
    gtk_file_chooser_set_extra_widget(files, panel);
    dialog.OnInitDialog();
    Sync();
    gtk_widget_show_all(panel);
    g_signal_connect(files, "selection-changed", G_CALLBACK(OnSelectionChanged), this);
    // GTK sizes the chooser when it maps it, from its own settings.
    g_signal_connect_after(chooser_, "map", G_CALLBACK(OnMapped), nullptr);
    g_signal_connect(chooser_, "configure-event", G_CALLBACK(OnConfigured), nullptr);

    gint response = GTK_RESPONSE_CANCEL;
    {
        platform::ModalRunScope gtkDialog(nullptr);
        response = gtk_dialog_run(GTK_DIALOG(chooser_));
    }
    if (response == GTK_RESPONSE_ACCEPT) {
        paths = TakeFilenames(gtk_file_chooser_get_filenames(files));
    }
    g_signal_handlers_disconnect_by_data(chooser_, this);
    dialog.OnDestroy();
    gtk_widget_destroy(chooser_);
    chooser_ = nullptr;
    preview_ = nullptr;
    controls_.clear();
    dialog_ = nullptr;
    return response == GTK_RESPONSE_ACCEPT && !paths.empty() ? platform::kIdOk
                                                             : platform::kIdCancel;
}

std::wstring GtkChooser::CurrentPath() {
    if (!chooser_) {
        return {};
    }
    std::vector<std::wstring> selected =
        TakeFilenames(gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser_)));
    return selected.size() == 1 ? selected.front() : std::wstring();
}

FileChooser* g_chooser = nullptr;

}  // namespace

FileChooser& CurrentFileChooser() {
    static GtkChooser gtk;
    return g_chooser ? *g_chooser : gtk;
}

void SetFileChooser(FileChooser* chooser) {
    g_chooser = chooser;
}
