// Helpers of the print tests: the private cupsd, test queues, the test
// printers' PPD files and reading a job back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/print/printer.h"

namespace print_test {

// The test PPD `file` (e.g. "photo.ppd") parsed as the printer `name`.
platform::Printer PpdPrinter(const std::string& file, const std::string& name = "Test");
std::string PpdPath(const std::string& file);

// The PPDs of real disc-printing drivers, made once per test run by the
// driver_ppds fixture: "gutenprint-escp2-r300", "gutenprint-bjc-PIXMA-iP4200",
// "gutenprint-escp2-p50", "escpr-Artisan_730". Give `name` + "-file" for the copy whose queue
// writes the submitted PDF to its file.
std::string DriverPpdPath(const std::string& name);
platform::Printer DriverPrinter(const std::string& name);

// Points libcups at the private cupsd; fails, saying why, when it is not
// running or does not answer with its test queues.
::testing::AssertionResult UsePrivateCupsd();
// A new queue of its own for the calling test, with the test PPD `file`;
// gives its name. Its jobs land in OutputPath(name).
std::string AddQueue(const std::string& base, const std::string& file);
// The same with a PPD given by its whole path.
std::string AddQueueWithPpd(const std::string& base, const std::string& ppdPath);
std::string OutputPath(const std::string& queue);

// Runs `argv` (no shell); gives its standard output. `status` gets the exit
// status (-1 when it could not run).
std::string Run(const std::vector<std::string>& argv, int* status = nullptr);

// The job's attributes as ipptool prints them (name to text), after waiting
// for the job to leave the queue.
std::map<std::string, std::string> FinishedJobAttributes(const std::string& queue, int job);
// The number of jobs the queue has ever had, finished ones included.
int JobCount(const std::string& queue);
// The id of the queue's newest job; 0 when it has none.
int LastJob(const std::string& queue);

// Grey pixels of the first page of a PDF at 600 dpi, not antialiased.
struct GrayPixels {
    int width = 0;
    int height = 0;
    std::string data;  // one byte per pixel, rows top-down

    int At(int x, int y) const { return (unsigned char)data[size_t(y) * width + x]; }
};
// The part of w x h pixels from (x, y); the whole page when w is 0.
GrayPixels RenderPdf600(const std::string& pdf, int x = 0, int y = 0, int w = 0, int h = 0);

// Colour pixels of the first page at `dpi`, antialiased, w x h of them from
// (x, y) (in pixels at that resolution).
struct RgbPixels {
    int width = 0;
    int height = 0;
    std::string data;  // three bytes per pixel, rows top-down

    const unsigned char* At(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(data.data()) + (size_t(y) * width + x) * 3;
    }
};
RgbPixels RenderPdfRgb(const std::string& pdf, int dpi, int x, int y, int w, int h);

// The images of a PDF as pdfimages lists them, soft masks and stencils
// too, in page order.
struct PdfImage {
    int page = 0;
    std::string type;  // "image", "smask", "stencil", ...
    int width = 0;
    int height = 0;
    std::string encoding;  // "jpeg", "image" (Flate), ...
    bool interpolated = false;
    int object = 0;  // the object that holds it: one image, one object
};
std::vector<PdfImage> PdfImages(const std::string& pdf);

// The rectangular clips of a PDF's pages, in points from the page's upper
// left corner, in the order the content sets them.
struct PointRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};
std::vector<PointRect> PdfClipRects(const std::string& pdf);

}  // namespace print_test
