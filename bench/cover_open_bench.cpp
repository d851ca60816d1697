// The peak memory of opening a 24-megapixel cover: through the image file
// dialog (GTK's chooser with our preview, on the display) against the same
// file loaded at start. Run by hand under xvfb-run; see README.md.
#include <gtk/gtk.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/main_window/main_dialog.h"
#include "app/plakato_app.h"
#include "bench_run.h"
#include "config/settings.h"
#include "image_bench_files.h"
#include "platform/text/codecs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/resources.h"
#include "printing/print_values.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A shown top-level window: the chooser, or another of ours (the main
// window); null when there is none.
GtkWidget* ShownWindow(bool chooser) {
    GtkWidget* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next) {
        if (static_cast<bool>(GTK_IS_FILE_CHOOSER_DIALOG(t->data)) == chooser &&
            gtk_widget_get_mapped(GTK_WIDGET(t->data))) {
            found = GTK_WIDGET(t->data);
        }
    }
    g_list_free(tops);
    return found;
}

// The user in the chooser: selects the cover, waits until the preview has
// read it (its resolution line names the size), or with the preview off
// until the chooser has selected it, and presses Open.
struct ChooserUser {
    std::string file;
    bool preview = true;
    bool selected = false;
};

bool Selected(GtkWidget* chooser, const std::string& file) {
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    const bool selected = name && file == name;
    g_free(name);
    return selected;
}

// The panel's resolution line names the picture's size.
bool PreviewRead(GtkWidget* chooser) {
    GtkWidget* panel = gtk_file_chooser_get_extra_widget(GTK_FILE_CHOOSER(chooser));
    if (!panel || !GTK_IS_CONTAINER(panel)) {
        return false;
    }
    bool read = false;
    GList* lines = gtk_container_get_children(GTK_CONTAINER(panel));
    for (GList* l = lines; l; l = l->next) {
        if (std::strcmp(gtk_widget_get_name(GTK_WIDGET(l->data)), "item1036") == 0) {
            read = std::strcmp(gtk_label_get_text(GTK_LABEL(l->data)), ":") != 0;
        }
    }
    g_list_free(lines);
    return read;
}

gboolean PlayChooserUser(gpointer data) {
    auto* user = static_cast<ChooserUser*>(data);
    GtkWidget* chooser = ShownWindow(true);
    if (!chooser) {
        return G_SOURCE_CONTINUE;
    }
    if (!user->selected) {
        user->selected =
            gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), user->file.c_str());
        return G_SOURCE_CONTINUE;
    }
    if (user->preview ? !PreviewRead(chooser) : !Selected(chooser, user->file)) {
        return G_SOURCE_CONTINUE;
    }
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    return G_SOURCE_REMOVE;
}

gboolean OpenThroughDialog(gpointer data) {
    auto* main = dynamic_cast<CMainDialog*>(platform::MainWindow());
    if (!main || !ShownWindow(false)) {
        return G_SOURCE_CONTINUE;
    }
    g_timeout_add(20, PlayChooserUser, data);
    main->OnSelectImage();
    std::_Exit(ImageHasPixels(CoverImage) ? 0 : 1);
}

gboolean LoadedAtStart(gpointer) {
    if (!ShownWindow(false)) {
        return G_SOURCE_CONTINUE;
    }
    std::_Exit(ImageHasPixels(CoverImage) ? 0 : 1);
}

enum class Way { AtStart, ThroughDialog, ThroughDialogWithoutPreview };

// In a child: the program's start-up on the display, without the update
// check (it would ask the network), the cover loaded at start or through
// the dialog. Ends as soon as the cover is in; nothing is saved.
int OpenChild(int argc, char** argv, Way way) {
    const std::string file = argv[2];
    platform::InitGtkForCairo(&argc, &argv);
    platform::GtkHost host;
    platform::InstallResourceImages();
    const std::wstring path = platform::FromUtf8(file);
    std::wstring settings = L"[Options]\r\nCheckForUpdates = 0\r\n";
    if (way == Way::AtStart) {
        settings += L"ReloadOnStartup = 1\r\nRecentFile = \"" + path + L"\"\r\n";
    } else {
        settings += L"ReloadOnStartup = 0\r\n";
        settings += way == Way::ThroughDialog ? L"ShowPreview = 1\r\n" : L"ShowPreview = 0\r\n";
        settings += L"[Paths]\r\nLastUsed = \"" + path.substr(0, path.rfind(L'/')) + L"\"\r\n";
    }
    SetLoadedSettingsText(settings);
    static ChooserUser user;
    user.file = file;
    user.preview = way == Way::ThroughDialog;
    g_timeout_add(20, way == Way::AtStart ? LoadedAtStart : OpenThroughDialog, &user);
    // A run that goes wrong ends rather than waits.
    g_timeout_add_seconds(
        120, [](gpointer) -> gboolean { std::_Exit(2); }, nullptr);
    theApp.InitInstance();
    return 3;  // the window closed before the cover was in
}

// The smallest peak of three runs of `mode`, in KB; 0 when a run failed.
long BestPeak(const char* self, const char* mode, const std::string& file) {
    long best = 0;
    for (int i = 0; i < 3; ++i) {
        long peak = 0;
        if (!bench::Run({self, mode, file}, &peak)) {
            std::fprintf(stderr, "%s %s failed\n", mode, file.c_str());
            return 0;
        }
        best = best == 0 ? peak : std::min(best, peak);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    static constexpr struct {
        const char* mode;
        Way way;
    } kModes[] = {{"--at-start", Way::AtStart},
                  {"--through-dialog", Way::ThroughDialog},
                  {"--through-dialog-without-preview", Way::ThroughDialogWithoutPreview}};
    for (const auto& m : kModes) {
        if (argc > 2 && std::strcmp(argv[1], m.mode) == 0) {
            return OpenChild(argc, argv, m.way);
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "needs a display (run under xvfb-run)\n");
        return 1;
    }
    const std::string folder = argc > 1 ? argv[1] : "/tmp/plakato-cover-open-bench";
    const std::string home = folder + "/home";
    mkdir(folder.c_str(), 0700);
    mkdir(home.c_str(), 0700);
    // The chooser's settings and recent files stay in the folder.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        setenv(name, home.c_str(), 1);
    }
    const std::string file = folder + "/cover.jpg";
    struct stat st;
    if (stat(file.c_str(), &st) != 0 && !image_bench::WriteJpeg(file, kWidth, kHeight)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    const char* self = "/proc/self/exe";
    const long atStart = BestPeak(self, "--at-start", file);
    const long throughDialog = BestPeak(self, "--through-dialog", file);
    const long withoutPreview = BestPeak(self, "--through-dialog-without-preview", file);
    if (atStart == 0 || throughDialog == 0 || withoutPreview == 0) {
        return 1;
    }
    std::printf("peak opening a %d x %d JPEG at start:          %8ld KB\n", kWidth, kHeight,
                atStart);
    std::printf("peak through the image file dialog:             %8ld KB, %.2f x at start\n",
                throughDialog, static_cast<double>(throughDialog) / atStart);
    std::printf("peak through the dialog with the preview off:   %8ld KB, %.2f x at start\n",
                withoutPreview, static_cast<double>(withoutPreview) / atStart);
    return 0;
}
