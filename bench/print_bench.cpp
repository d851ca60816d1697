// Produces one A4 page with a 24-megapixel cover at 600, 1200 and 1440 x 720
// dpi, from a JPEG as a plain cover, turned a quarter (by the program, and
// by the file's EXIF orientation 6), as a disc label and with its spine
// transformed, and from a PNG as a plain cover, each in a process of its
// own (read the picture, lay out, draw, write the PDF), beside
// glabels-3-batch printing a CD label of the same pictures to PDF in the
// same run, before the pages and after them; prints the times, the peak
// memory, the PDF's size and the ratios. Run by hand:  print_bench [folder]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_run.h"
#include "config/options.h"
#include "image_bench_files.h"
#include "platform/print/device_caps.h"
#include "platform/print/pdf_document.h"
#include "printing/cover_printer.h"
#include "printing/print_values.h"
#include "templates/cover_template.h"

#include <sys/stat.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRuns = 3;
// The CD label both programs print: 117 mm across with a 41 mm hole.
constexpr double kLabelMm = 117.0;
constexpr double kHoleMm = 41.0;
constexpr const char* kGlabels = "/usr/bin/glabels-3-batch";

// A4 with 12 points of unprintable margin all round.
platform::Paper A4() {
    platform::Paper paper;
    paper.keyword = "A4";
    paper.name = L"A4";
    paper.width = 595;
    paper.length = 842;
    paper.left = 12;
    paper.bottom = 12;
    paper.right = 583;
    paper.top = 830;
    return paper;
}

CoverTemplate BenchTemplate(const std::string& kind) {
    const bool label = kind == "label";
    CoverTemplate t;
    t.X = COORD_AUTO;
    t.Width = label ? kLabelMm : 120;
    t.Height = label ? kLabelMm : 120;
    t.Label = label ? 1 : 0;
    t.HoleSize = label ? kHoleMm : 0;
    if (kind == "spine") {
        t.SpineTransformation = 1;
        t.OriginalSpine = 14;
        t.TargetSpine = 7;
    }
    return t;
}

bool CopyFile(std::FILE* from, const std::string& to) {
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, from)) > 0) {
        out.write(buffer, std::streamsize(n));
    }
    return !std::ferror(from) && out.good();
}

// The child's work: the page as the print job makes it, written to `pdf`.
// A printer page has square dots of its horizontal resolution.
int PrintOnePage(int dpi, const std::string& kind, const std::string& picture,
                 const std::string& pdf) {
    const bool png = picture.size() > 4 && picture.substr(picture.size() - 4) == ".png";
    if (!ReadImageFile(CoverImage, std::filesystem::path(picture).wstring(), png ? 4 : 3)) {
        return 1;
    }
    if (kind == "turned" && !TurnImage(CoverImage, 90)) {
        return 1;
    }
    OptCheckForPrintableArea = 0;
    TemplateList.m_templates = {BenchTemplate(kind)};
    struct : CoverPrinterSource {
        int SelectedTemplate() const override { return 0; }
        std::wstring CoverFileName() const override { return L"bench.jpg"; }
    } window;
    CoverPrinter dialog(window);
    SecondTemplateIndex = 0;

    const platform::Paper paper = A4();
    const platform::DeviceCaps caps = platform::PageCaps(paper, {"", dpi, dpi});
    platform::PdfDocument document(paper.width, paper.length);
    if (!document.ok()) {
        return 1;
    }
    bool drawn = false;
    CPrintInfo info;
    {
        platform::DeviceContext measure = platform::DeviceContext::CreateMemory(1, 1);
        platform::DeviceContext page(document.surface(), 72.0 / dpi);
        page.OffsetOrigin(caps.offsetX, caps.offsetY);
        page.IntersectClipRect({0, 0, caps.printableWidth, caps.printableHeight});
        info.m_rectDraw = {0, 0, caps.printableWidth, caps.printableHeight};
        dialog.BeginPrinting(PrintTarget{measure, caps}, &info);
        drawn = dialog.PrintPage(PrintTarget{page, caps}, &info);
    }
    if (!drawn || !document.EndPage() || !document.Finish()) {
        return 1;
    }
    return CopyFile(document.file(), pdf) ? 0 : 1;
}

// A glabels document: one CD label on an A4 sheet, the picture over it.
bool WriteGlabelsDocument(const std::string& path, const std::string& jpeg) {
    const double radius = kLabelMm / 2 / 25.4 * 72;
    const double hole = kHoleMm / 2 / 25.4 * 72;
    std::ofstream out(path, std::ios::trunc);
    out << "<?xml version=\"1.0\"?>\n"
        << "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
        << "  <Template brand=\"Bench\" part=\"CD\" size=\"A4\" description=\"CD label\">\n"
        << "    <Meta category=\"label\"/>\n"
        << "    <Label-cd id=\"0\" radius=\"" << radius << "pt\" hole=\"" << hole
        << "pt\" waste=\"0pt\">\n"
        << "      <Layout nx=\"1\" ny=\"1\" x0=\"" << (595 - 2 * radius) / 2
        << "pt\" y0=\"60pt\" dx=\"0pt\" dy=\"0pt\"/>\n"
        << "    </Label-cd>\n"
        << "  </Template>\n"
        << "  <Objects id=\"0\" rotate=\"False\">\n"
        << "    <Object-image x=\"0pt\" y=\"0pt\" w=\"" << 2 * radius << "pt\" h=\"" << 2 * radius
        << "pt\" src=\"" << jpeg
        << "\" lock_aspect_ratio=\"False\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" "
           "a5=\"0\"/>\n"
        << "  </Objects>\n"
        << "</Glabels-document>\n";
    return out.good();
}

struct Measure {
    double seconds = 0;
    long peakKb = 0;
};

long FileKb(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>((st.st_size + 1023) / 1024) : -1;
}

Measure Measured(const std::vector<std::string>& args) {
    Measure m;
    m.seconds = bench::BestOf(kRuns, [&] { return bench::Run(args, &m.peakKb); });
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--page") == 0) {
        return PrintOnePage(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
    }
    const std::string folder = argc > 1 ? argv[1] : "/tmp/plakato-print-bench";
    std::filesystem::create_directories(folder);
    const std::string jpeg = folder + "/cover.jpg";
    const std::string png = folder + "/cover.png";
    const std::string phone = folder + "/cover-exif6.jpg";
    if (!std::filesystem::exists(jpeg) && !image_bench::WriteJpeg(jpeg, kWidth, kHeight)) {
        return 1;
    }
    if (!std::filesystem::exists(png) && !image_bench::WritePng(png, kWidth, kHeight)) {
        return 1;
    }
    if (!std::filesystem::exists(phone) && !image_bench::WriteOrientedCopy(jpeg, phone, '\x06')) {
        return 1;
    }
    const double decodedKb = static_cast<double>(kWidth) * kHeight * 3 / 1024;
    const long jpegKb = FileKb(jpeg);
    const long pngKb = FileKb(png);
    std::printf(
        "%d x %d cover (JPEG %ld KB, PNG %ld KB) in %s, one A4 page each, best of %d "
        "runs\n",
        kWidth, kHeight, jpegKb, FileKb(png), folder.c_str(), kRuns);
    std::printf("decoded picture: %.0f KB\n\n", decodedKb);

    // The peer runs before our pages and again after them, and its best
    // time counts: the machine's load drifting over the run then weighs on
    // the ratios less.
    const bool peer = std::filesystem::exists(kGlabels);
    const std::string glabelsJpeg = folder + "/cd-label-JPEG.glabels";
    const std::string glabelsPng = folder + "/cd-label-PNG.glabels";
    Measure peerJpeg;
    Measure peerPng;
    auto measurePeer = [&]() {
        for (const auto& [document, measure] :
             {std::pair{glabelsJpeg, &peerJpeg}, std::pair{glabelsPng, &peerPng}}) {
            const Measure m = Measured({kGlabels, "-o", folder + "/glabels.pdf", document});
            if (measure->seconds == 0 || m.seconds < measure->seconds)
                measure->seconds = m.seconds;
            measure->peakKb = std::max(measure->peakKb, m.peakKb);
        }
    };
    if (peer) {
        if (!WriteGlabelsDocument(glabelsJpeg, jpeg) || !WriteGlabelsDocument(glabelsPng, png)) {
            return 1;
        }
        measurePeer();
    } else {
        std::printf(
            "glabels-3-batch is not installed (Debian package glabels): "
            "no peer figures, no time ratios\n\n");
    }

    struct Case {
        const char* kind;
        const std::string* picture;
        const char* format;
    } cases[] = {
        {"plain", &jpeg, "JPEG"}, {"turned", &jpeg, "JPEG"}, {"exif6", &phone, "JPEG"},
        {"label", &jpeg, "JPEG"}, {"spine", &jpeg, "JPEG"},  {"plain", &png, "PNG"},
    };
    // 1440 x 720 prints on square dots of 1440.
    const std::pair<int, const char*> resolutions[] = {
        {600, "600"}, {1200, "1200"}, {1440, "1440x720"}};
    struct Row {
        const Case* c;
        const char* dpi;
        Measure ours;
        long pdfKb;
    };
    std::vector<Row> rows;
    for (const Case& c : cases) {
        for (const auto& [dpi, name] : resolutions) {
            const std::string pdf =
                folder + "/plakato-" + c.format + "-" + c.kind + "-" + name + ".pdf";
            const Measure ours = Measured(
                {"/proc/self/exe", "--page", std::to_string(dpi), c.kind, *c.picture, pdf});
            rows.push_back({&c, name, ours, FileKb(pdf)});
        }
    }
    if (peer) {
        measurePeer();
        for (const auto& [name, measure] :
             {std::pair{"JPEG", &peerJpeg}, std::pair{"PNG", &peerPng}}) {
            std::printf("glabels-3-batch CD label, %-4s %8.0f ms  peak %7ld KB (%.2f x picture)\n",
                        name, measure->seconds * 1e3, measure->peakKb, measure->peakKb / decodedKb);
        }
        std::printf("\n");
    }

    std::printf("%-6s %-6s %-8s %9s %10s %8s %7s %9s %9s\n", "format", "cover", "dpi", "time",
                "peak KB", "x pict.", "x glab.", "PDF KB", "PDF-file");
    for (const Row& r : rows) {
        const Case& c = *r.c;
        const Measure& glabels = *c.picture == png ? peerPng : peerJpeg;
        std::printf("%-6s %-6s %-8s %6.0f ms %10ld %8.2f", c.format, c.kind, r.dpi,
                    r.ours.seconds * 1e3, r.ours.peakKb, r.ours.peakKb / decodedKb);
        if (peer) {
            std::printf(" %7.2f", r.ours.seconds / glabels.seconds);
        } else {
            std::printf(" %7s", "-");
        }
        if (*c.picture != png)
            std::printf(" %9ld %+8ld KB\n", r.pdfKb, r.pdfKb - FileKb(*c.picture));
        else
            std::printf(" %9ld %8.2f x\n", r.pdfKb, static_cast<double>(r.pdfKb) / pngKb);
    }
    std::printf(
        "\ngoals: JPEG time / glabels at most 0.15, peak at most 1.3 x picture, PDF at most "
        "the JPEG's\n       size + 64 KB (PDF-file column); PNG at 1200 and 1440 x 720 dpi "
        "time / glabels at\n       most 0.35, peak at most 1.5 x picture, PDF at most 1.15 x "
        "the PNG file\n");
    return 0;
}
