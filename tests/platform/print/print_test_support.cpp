/*
 * Support for the print tests. It builds paths to test and driver PPDs and loads Printers from
 * them, points CUPS at a private cupsd, adds queues through a helper script, and finds a printer
 * row inside a GTK print dialog. External tools run through Run, and their output is parsed into
 * images, pixels, clip rectangles or job attributes. UsePrivateCupsd must succeed first: it caches
 * the server address in g_server, which FinishedJobAttributes needs for its IPP URI, and sets
 * CUPS_SERVER so that both the cups calls and the spawned tools reach the same daemon.
 */
#include "print_test_support.h"

#include "dialog_answer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

// Passed to posix_spawnp, so children inherit CUPS_SERVER as set by UsePrivateCupsd.
extern char** environ;

namespace print_test {

namespace {

// The private cupsd address, cached across calls; it stays empty until a read of the server file
// succeeds.
std::string g_server;

// Gives an empty string when the file cannot be opened or its first line is empty, which
// UsePrivateCupsd treats as no server.
std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

std::string PpdPath(const std::string& file) {
    return std::string(PRINT_TEST_DIR) + "/ppd/" + file;
}

namespace {

// On failure the test records a non-fatal failure with the loader's message and gets an empty
// Printer, so callers go on with empty lists instead of dereferencing nothing.
platform::Printer PrinterFrom(const std::string& path, const std::string& name) {
    std::string error;
    auto printer = platform::LoadPrinterFromPpd(name, path, &error);
    EXPECT_TRUE(printer) << error;
    return printer ? *printer : platform::Printer{};
}

}  // namespace

platform::Printer PpdPrinter(const std::string& file, const std::string& name) {
    return PrinterFrom(PpdPath(file), name);
}

// The name is given without an extension; ".ppd" is appended.
std::string DriverPpdPath(const std::string& name) {
    return std::string(PRINT_DRIVER_PPD_DIR) + "/" + name + ".ppd";
}

platform::Printer DriverPrinter(const std::string& name) {
    return PrinterFrom(DriverPpdPath(name), name);
}

::testing::AssertionResult UsePrivateCupsd() {
    const std::string serverFile = std::string(PRINT_CUPSD_DIR) + "/server";
    // The file is read only while nothing is cached, so a failed read is retried on the next call.
    if (g_server.empty())
        g_server = ReadFirstLine(serverFile);
    if (g_server.empty())
        return ::testing::AssertionFailure()
               << "no private cupsd: " << serverFile
               << " is missing (the print_cupsd_start fixture starts it)";
    // The environment variable reaches spawned tools; cupsSetServer covers this process's own cups
    // calls.
    setenv("CUPS_SERVER", g_server.c_str(), 1);
    cupsSetServer(g_server.c_str());
    // The tests read the printers from it: it must answer with its queues.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "PlakatoPhoto", nullptr);
    if (!dest)
        return ::testing::AssertionFailure()
               << "the private cupsd at " << g_server
               << " does not answer with its queue PlakatoPhoto: " << cupsLastErrorString();
    // A count of 1 matches the single destination that cupsGetNamedDest returned.
    cupsFreeDests(1, dest);
    return ::testing::AssertionSuccess();
}

// Runs argv[0], searched in PATH, and returns everything it wrote to stdout. *status stays -1 when
// the pipe or the spawn fails or the child does not exit normally; otherwise it gets the exit
// code.
std::string Run(const std::vector<std::string>& argv, int* status) {
    if (status)
        *status = -1;
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes stdout and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading; otherwise read would never see end of
    // file.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[4096];
        ssize_t n;
        // The output is drained before waitpid, so a child with large output cannot block on a
        // full pipe.
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, size_t(n));
        int wstatus = 0;
        if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus) && status)
            *status = WEXITSTATUS(wstatus);
    }
    close(fds[0]);
    return out;
}

std::string AddQueue(const std::string& base, const std::string& file) {
    return AddQueueWithPpd(base, PpdPath(file));
}

std::string AddQueueWithPpd(const std::string& base, const std::string& ppdPath) {
    static std::atomic<int> counter{0};
    // The process id and counter keep names unique across concurrent test processes and repeated
    // calls. For example, the second call with base "Dialog" in process 1234 gives
    // "Dialog_1234_2".
    std::string name = base + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    int status = -1;
    Run({std::string(PRINT_TEST_DIR) + "/private-cupsd", "add", PRINT_CUPSD_DIR, name, ppdPath},
        &status);
    EXPECT_EQ(status, 0) << "adding the queue " << name;
    return name;
}

// The path is out/<queue>.pdf under the cupsd directory.
std::string OutputPath(const std::string& queue) {
    return std::string(PRINT_CUPSD_DIR) + "/out/" + queue + ".pdf";
}

int JobCount(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n;
}

std::vector<PdfImage> PdfImages(const std::string& pdf) {
    int status = -1;
    std::istringstream lines(Run({"pdfimages", "-list", pdf}, &status));
    EXPECT_EQ(status, 0) << "pdfimages -list " << pdf;
    std::vector<PdfImage> images;
    std::string line;
    // Two heading lines, then: page num type width height color comp bpc
    // enc interp object ID ...
    for (int i = 0; i < 2 && std::getline(lines, line); ++i) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        PdfImage image;
        int num = 0;
        std::string color, comp, bpc, interp;
        // The fields are read in column order. color, comp and bpc are read only to step past
        // them, and the num and ID columns are not kept. A line that fails to parse adds a failure
        // and is skipped.
        if (!(fields >> image.page >> num >> image.type >> image.width >> image.height >> color >>
              comp >> bpc >> image.encoding >> interp >> image.object)) {
            ADD_FAILURE() << "pdfimages line: " << line;
            continue;
        }
        image.interpolated = interp == "yes";
        images.push_back(image);
    }
    return images;
}

// Returns the highest job id in any state, or 0 when the queue has no jobs.
int LastJob(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    int id = 0;
    for (int i = 0; i < n; ++i)
        id = std::max(id, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return id;
}

// Renders in gray at 600 dpi without antialiasing as one PGM on stdout. The page is cropped only
// when w is positive. Short data zeroes width and height, so callers see an empty page.
GrayPixels RenderPdf600(const std::string& pdf, int x, int y, int w, int h) {
    std::vector<std::string> argv = {"pdftoppm", "-r",        "600", "-gray",      "-aa",
                                     "no",       "-aaVector", "no",  "-singlefile"};
    if (w > 0)
        argv.insert(argv.end(), {"-x", std::to_string(x), "-y", std::to_string(y), "-W",
                                 std::to_string(w), "-H", std::to_string(h)});
    argv.push_back(pdf);
    std::string out = Run(argv);
    std::istringstream in(out);
    std::string magic;
    GrayPixels page;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    // This consumes the single whitespace byte after the maximum value. Example: "P5\n100
    // 50\n255\n" is followed by 5000 pixel bytes.
    in.get();
    EXPECT_EQ(magic, "P5");
    EXPECT_EQ(maxValue, 255);
    std::streamoff start = in.tellg();
    // tellg gives -1 after a failed header read, and the check skips taking data in that case.
    if (start > 0 && size_t(start) <= out.size())
        page.data = out.substr(size_t(start));
    if (page.data.size() < size_t(page.width) * size_t(page.height)) {
        ADD_FAILURE() << "pdftoppm gave " << page.data.size() << " bytes";
        page.width = page.height = 0;
    }
    return page;
}

// Works the same way as RenderPdf600 but in colour, at the given dpi, always cropped, with three
// bytes per pixel.
RgbPixels RenderPdfRgb(const std::string& pdf, int dpi, int x, int y, int w, int h) {
    std::string out =
        Run({"pdftoppm", "-r", std::to_string(dpi), "-singlefile", "-x", std::to_string(x), "-y",
             std::to_string(y), "-W", std::to_string(w), "-H", std::to_string(h), pdf});
    std::istringstream in(out);
    std::string magic;
    RgbPixels page;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(maxValue, 255);
    std::streamoff start = in.tellg();
    if (start > 0 && size_t(start) <= out.size())
        page.data = out.substr(size_t(start));
    if (page.data.size() < size_t(page.width) * size_t(page.height) * 3) {
        ADD_FAILURE() << "pdftoppm gave " << page.data.size() << " bytes";
        page.width = page.height = 0;
    }
    return page;
}

std::vector<PointRect> PdfClipRects(const std::string& pdf) {
    // The page's content streams, inflated; Cairo writes them with its
    // coordinates flipped to run from the top ("1 0 0 -1 0 H cm") and a
    // rectangular clip as "x y w h re W n".
    static const char kScript[] = R"(
import re, sys, zlib
data = open(sys.argv[1], 'rb').read()
number = rb'(-?[0-9.]+)'
for m in re.finditer(rb'<<(.*?)>>\s*stream\r?\n', data, re.S):
    body = data[m.end():data.find(b'endstream', m.end())]
    if b'FlateDecode' in m.group(1):
        try:
            body = zlib.decompressobj().decompress(body)
        except zlib.error:
            continue
    flipped = re.search(rb'1 0 0 -1 0 ' + number + rb' cm', body) is not None
    for r in re.finditer(b' '.join([number] * 4) + rb' re W n', body):
        x, y, w, h = (float(v) for v in r.groups())
        print('flipped' if flipped else 'upright', x, y, x + w, y + h)
)";
    // Each clip printed by the script is "kind x y x+w y+h".
    std::istringstream in(Run({PRINT_TEST_PYTHON, "-c", kScript, pdf}));
    std::vector<PointRect> rects;
    std::string kind;
    PointRect r;
    // The values are read as left, top, right and bottom, which holds in flipped space where y
    // grows downward. Example: "10 20 100 50 re W n" gives 10, 20, 110, 70.
    while (in >> kind >> r.left >> r.top >> r.right >> r.bottom) {
        EXPECT_EQ(kind, "flipped") << "a clip measured from the bottom";
        rects.push_back(r);
    }
    return rects;
}

std::map<std::string, std::string> FinishedJobAttributes(const std::string& queue, int job) {
    // cupsd prints in the background; wait until the job has left the queue,
    // with a deadline far beyond what its filters need on an idle machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The loop stops when the job is no longer active or the deadline passes; the attributes are
    // requested either way.
    while (std::chrono::steady_clock::now() < deadline) {
        cups_job_t* jobs = nullptr;
        int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
        bool active = false;
        for (int i = 0; i < n; ++i)
            active = active || jobs[i].id == job;
        cupsFreeJobs(n, jobs);
        if (!active)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // mkstemp replaces the X's and creates the file that holds the ipptool request; the file is
    // removed after the run.
    char path[] = "/tmp/plakato-job-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    // $uri and $job_id are ipptool variables, filled from the URI argument and from -d job_id.
    const char request[] =
        "{\n OPERATION Get-Job-Attributes\n GROUP operation-attributes-tag\n"
        " ATTR charset attributes-charset utf-8\n"
        " ATTR naturalLanguage attributes-natural-language en\n"
        " ATTR uri printer-uri $uri\n ATTR integer job-id $job_id\n"
        " ATTR keyword requested-attributes all\n STATUS successful-ok\n}\n";
    // The size minus 1 leaves out the string's terminating NUL.
    EXPECT_EQ(write(fd, request, sizeof request - 1), ssize_t(sizeof request - 1));
    close(fd);
    std::string out = Run({"ipptool", "-tv", "-d", "job_id=" + std::to_string(job),
                           "ipp://" + g_server + "/printers/" + queue, path});
    unlink(path);

    // Lines read "    name (type) = value".
    std::map<std::string, std::string> attributes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(' ');
        size_t type = line.find(" (");
        size_t equals = line.find(") = ");
        // Lines without both markers in order are skipped. "    job-state (enum) = completed"
        // gives the key "job-state" and the value "completed", which starts 4 characters after ")
        // = " begins.
        if (start == std::string::npos || type == std::string::npos ||
            equals == std::string::npos || type < start || equals < type)
            continue;
        attributes[line.substr(start, type - start)] = line.substr(equals + 4);
    }
    return attributes;
}

}  // namespace print_test

namespace print_test {
namespace {

// gtk_container_forall also visits internal children, so the walk reaches tree views built into
// the dialog.
void FindTreeViews(GtkWidget* widget, gpointer found) {
    if (GTK_IS_TREE_VIEW(widget))
        static_cast<std::vector<GtkTreeView*>*>(found)->push_back(GTK_TREE_VIEW(widget));
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), FindTreeViews, found);
}

// The row whose text in some column is `text`.
bool FindRow(GtkTreeModel* model, const std::string& text, GtkTreeIter* row) {
    // Scans only the top-level rows in order and checks every string column. On a match, row is
    // left pointing at it; the copied strings are freed each time.
    if (!gtk_tree_model_get_iter_first(model, row))
        return false;
    const int columns = gtk_tree_model_get_n_columns(model);
    do {
        for (int c = 0; c < columns; ++c) {
            if (gtk_tree_model_get_column_type(model, c) != G_TYPE_STRING)
                continue;
            gchar* value = nullptr;
            gtk_tree_model_get(model, row, c, &value, -1);
            bool match = value && text == value;
            g_free(value);
            if (match)
                return true;
        }
    } while (gtk_tree_model_iter_next(model, row));
    return false;
}

}  // namespace

// Selects the first row, in any tree view of the dialog, that has a string column equal to
// printer. Returns false when no view has such a row.
bool ChoosePrinter(GtkPrintUnixDialog* dialog, const std::string& printer) {
    std::vector<GtkTreeView*> views;
    FindTreeViews(GTK_WIDGET(dialog), &views);
    for (GtkTreeView* view : views) {
        GtkTreeModel* model = gtk_tree_view_get_model(view);
        GtkTreeIter row;
        if (!model || !FindRow(model, printer, &row))
            continue;
        GtkTreePath* path = gtk_tree_model_get_path(model, &row);
        // Setting the cursor also selects the row.
        gtk_tree_view_set_cursor(view, path, nullptr, FALSE);
        gtk_tree_path_free(path);
        return true;
    }
    return false;
}

}  // namespace print_test
