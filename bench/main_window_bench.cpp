// The main window's speed: the time from the start of the program to its
// first painted main window, the paper canvas's first paint after a new
// 24-megapixel cover and its repaints, and a translation file of 10 MB on
// one line read and shown. Run by hand; see README.md.
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window/main_dialog.h"
#include "app/plakato_app.h"
#include "bench_run.h"
#include "config/language_table.h"
#include "config/options.h"
#include "config/settings.h"
#include "config/text_file.h"
#include "controls/scale.h"
#include "platform/files/atomic_file.h"
#include "platform/text/codecs.h"
#include "platform/text/format.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/offscreen_host.h"
#include "platform/ui/resources.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double NowMs() {
    return Milliseconds(Clock::now().time_since_epoch());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// In a child: the program's start-up on the display until the main
// window's first frame has been painted; prints the clock at that moment.
gboolean WatchForFirstPaint(gpointer) {
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next) {
        GtkWidget* window = GTK_WIDGET(t->data);
        GdkWindow* gdk = gtk_widget_get_window(window);
        if (!gtk_widget_get_mapped(window) || !gdk) {
            continue;
        }
        g_signal_connect(gdk_window_get_frame_clock(gdk), "after-paint",
                         G_CALLBACK(+[](GdkFrameClock*, gpointer) {
                             std::printf("%.3f\n", NowMs());
                             std::fflush(stdout);
                             std::_Exit(0);
                         }),
                         nullptr);
        g_list_free(tops);
        return G_SOURCE_REMOVE;
    }
    g_list_free(tops);
    return G_SOURCE_CONTINUE;
}

int FirstPaintChild(int argc, char** argv) {
    platform::InitGtkForCairo(&argc, &argv);
    platform::GtkHost host;
    platform::InstallResourceImages();
    // The start without the update check: it would ask the network, and an
    // offline machine's quick failure would put its message box in the way.
    SetLoadedSettingsText(L"[Options]\r\nCheckForUpdates = 0\r\n");
    g_timeout_add(1, WatchForFirstPaint, nullptr);
    theApp.InitInstance();
    return 1;  // the window closed before it was painted
}

// In a child: the floor any GTK program of ours pays on this display, the
// same libraries loaded and GTK started the same way, then one window with
// one line of text.
int BareFirstPaintChild(int argc, char** argv) {
    platform::InitGtkForCairo(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    gtk_container_add(GTK_CONTAINER(window), gtk_label_new("Plakato"));
    gtk_widget_show_all(window);
    g_timeout_add(1, WatchForFirstPaint, nullptr);
    gtk_main();
    return 1;
}

// One start of `mode`, in milliseconds to its first painted window; a
// negative value when the child painted nothing.
double StartToFirstPaint(const char* self, const char* mode) {
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    const double started = NowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "posix_spawn: %s\n", std::strerror(spawned));
        return -1;
    }
    char text[64] = {};
    const ssize_t n = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n <= 0) {
        std::fprintf(stderr, "the child painted no window (is DISPLAY set?)\n");
        return -1;
    }
    return std::strtod(text, nullptr) - started;
}

// Plakato's start and the bare window's by turns, so that a change in the
// machine's load falls on both alike.
void BenchFirstPaint(const char* self) {
    std::vector<double> ours;
    std::vector<double> bare;
    for (int i = 0; i < 7; ++i) {
        const double a = StartToFirstPaint(self, "--first-paint");
        const double b = StartToFirstPaint(self, "--bare-first-paint");
        if (a < 0 || b < 0) {
            return;
        }
        ours.push_back(a);
        bare.push_back(b);
    }
    std::printf("start to first painted main window: median %.1f ms, best %.1f ms (goal < 250)\n",
                Median(ours), *std::min_element(ours.begin(), ours.end()));
    std::printf(
        "start to first painted bare GTK window (one label), by turns with it: median %.1f ms, "
        "best %.1f ms\n",
        Median(bare), *std::min_element(bare.begin(), bare.end()));
}

void BenchCanvasRepaint() {
    platform::OffscreenHost host({1920, 1080}, 96);
    SetDisplayScale(96);
    CoverTemplate front;
    front.Name = L"Front";
    front.X = 5000;
    front.Width = 120;
    front.Height = 120;
    TemplateList.m_templates = {front};
    if (!CoverImage.Create(6000, 4000, 24)) {
        std::fprintf(stderr, "no memory for the cover\n");
        return;
    }
    for (int y = 0; y < 4000; ++y) {
        uint8_t* row = CoverImage.Row(y);
        for (int x = 0; x < 6000 * 3; ++x) {
            row[x] = static_cast<uint8_t>(x * 7 + y * 3);
        }
    }
    OptAutoRotate = 0;
    CMainDialog dialog;
    host.ScriptModal([&](platform::Window&) {
        // The window's own first frame (fonts, controls) comes before the
        // picture, as it does when the user opens one.
        Clock::time_point t = Clock::now();
        host.Render(dialog);
        const double window = Milliseconds(Clock::now() - t);
        dialog.m_paper.m_pFrontImage = &CoverImage;
        dialog.m_paper.Invalidate();
        t = Clock::now();
        host.Render(dialog);
        const double first = Milliseconds(Clock::now() - t);
        std::vector<double> repaints;
        for (int i = 0; i < 50; ++i) {
            dialog.m_paper.Invalidate();
            t = Clock::now();
            host.Render(dialog);
            repaints.push_back(Milliseconds(Clock::now() - t));
        }
        std::printf("main window's first frame, no picture: %.1f ms\n", window);
        std::printf(
            "canvas with a new 24-megapixel cover: first paint %.1f ms (goal < 40), repaint median"
            " %.2f ms, worst %.2f ms (goal < 8)\n",
            first, Median(repaints), *std::max_element(repaints.begin(), repaints.end()));
        dialog.EndDialog(1);
    });
    dialog.DoModal();
}

// A translation file of 10 MB (UTF-16) on one line, as one without line
// ends is: every id's text, then filler. Read as choosing the language
// reads it, then the main window's first frame with its texts; a close
// that comes before that frame waits for it.
void BenchLongLanguageFile() {
    const std::wstring path =
        platform::FromUtf8((std::filesystem::temp_directory_path() / "German.lng").string());
    std::wstring line;
    for (int id : LanguageTable.m_textIds) {
        line += platform::Format(L"%04d=Text %d ", id, id);
    }
    line.resize(size_t{5} << 20, L'x');
    if (!platform::WriteFileAtomically(path, "\xFF\xFE" + platform::EncodeUtf16Le(line))) {
        std::fprintf(stderr, "the translation file could not be written\n");
        return;
    }
    std::vector<std::wstring> texts;
    const double read = bench::BestOf(3, [&] {
        std::wstring fileText;
        const bool ok = ReadTextFile(path, fileText);
        texts = ParseLanguageFile(fileText, LanguageTable.m_textIds);
        return ok;
    });
    std::remove(platform::ToUtf8(path).c_str());
    size_t kept = 0;
    for (const std::wstring& text : texts) {
        kept += text.size() * sizeof(wchar_t);
    }
    platform::OffscreenHost host({1920, 1080}, 96);
    SetDisplayScale(96);
    SetDefaultTexts();
    LanguageTable.m_texts[6] = std::move(texts);
    LanguageTable.m_currentLanguage = 6;
    CMainDialog dialog;
    host.ScriptModal([&](platform::Window&) {
        const Clock::time_point t = Clock::now();
        host.Render(dialog);
        const double frame = Milliseconds(Clock::now() - t);
        std::printf(
            "translation file of 10 MB on one line: read %.1f ms, texts kept %.1f KB, main "
            "window's first frame %.1f ms (goal: together under 250 ms)\n",
            read * 1000, static_cast<double>(kept) / 1024, frame);
        dialog.EndDialog(1);
    });
    dialog.DoModal();
    LanguageTable.SetLanguage(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--first-paint") == 0) {
        return FirstPaintChild(argc, argv);
    }
    if (argc > 1 && std::strcmp(argv[1], "--bare-first-paint") == 0) {
        return BareFirstPaintChild(argc, argv);
    }
    BenchCanvasRepaint();
    BenchLongLanguageFile();
    if (std::getenv("DISPLAY")) {
        BenchFirstPaint(argv[0]);
    } else {
        std::printf("start to first painted main window: needs a display (run under xvfb-run)\n");
    }
    return 0;
}
