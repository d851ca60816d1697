// Loads a 6000 x 4000 JPEG and PNG with ReadImageFile and scales them to a
// 227 x 323 canvas with ScaleImage, beside djpeg and ImageMagick's convert
// on the same files in the same run, and prints the ratios. Each time is
// the best of several runs. Run by hand:  image_bench [folder]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench_run.h"
#include "image_bench_files.h"
#include "platform/image/kit.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kCanvasWidth = 227;
constexpr int kCanvasHeight = 323;
constexpr int kRuns = 5;

double BestOf(const std::function<bool()>& work) {
    return bench::BestOf(kRuns, work);
}

using bench::Run;

bool Load(const std::string& path, int format) {
    CxImage image;
    return ReadImageFile(image, std::filesystem::path(path).wstring(), format);
}

bool LoadAndScale(const std::string& path, int format) {
    CxImage image;
    return ReadImageFile(image, std::filesystem::path(path).wstring(), format) &&
           ScaleImage(image, kCanvasWidth, kCanvasHeight, 0);
}

void Line(const char* what, double ours, double theirs, const char* peer) {
    std::printf("%-28s %8.1f ms   %-22s %8.1f ms   ratio %.2f\n", what, ours * 1e3, peer,
                theirs * 1e3, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
    // Child mode: load one file and exit, so that the parent can read the
    // peak memory of the load alone.
    if (argc == 3 && std::strcmp(argv[1], "--load-jpeg") == 0) {
        return Load(argv[2], 3) ? 0 : 1;
    }
    const std::string folder = argc > 1 ? argv[1] : "/tmp/plakato-image-bench";
    std::filesystem::create_directories(folder);
    const std::string jpeg = folder + "/scan.jpg";
    const std::string png = folder + "/scan.png";
    const std::string resized = folder + "/resized.ppm";
    if (!std::filesystem::exists(jpeg) && !image_bench::WriteJpeg(jpeg, kWidth, kHeight)) {
        return 1;
    }
    if (!std::filesystem::exists(png) && !image_bench::WritePng(png, kWidth, kHeight)) {
        return 1;
    }
    const std::string canvas =
        std::to_string(kCanvasWidth) + "x" + std::to_string(kCanvasHeight) + "!";
    std::printf("%d x %d pictures in %s, best of %d runs\n", kWidth, kHeight, folder.c_str(),
                kRuns);

    // First, while this process is small: a child spawned from it starts
    // with the peak this process has had, which the loads below would raise.
    long peakKb = 0;
    if (!Run({"/proc/self/exe", "--load-jpeg", jpeg}, &peakKb)) {
        return 1;
    }
    const double block = static_cast<double>(kWidth) * kHeight * 3 / 1024;

    const double oursJpeg = BestOf([&] { return Load(jpeg, 3); });
    const double djpeg = BestOf([&] { return Run({"/usr/bin/djpeg", jpeg}); });
    Line("ReadImageFile JPEG", oursJpeg, djpeg, "djpeg > /dev/null");

    for (const auto& [orientation, name] :
         {std::pair{'\x06', "ReadImageFile, EXIF 6"}, std::pair{'\x03', "ReadImageFile, EXIF 3"}}) {
        const std::string turned = folder + "/phone.jpg";
        if (!image_bench::WriteOrientedCopy(jpeg, turned, orientation)) {
            return 1;
        }
        const double ours = BestOf([&] { return Load(turned, 3); });
        std::printf("%-28s %8.1f ms   %.2f x the plain JPEG's load (goal: at most 2)\n", name,
                    ours * 1e3, ours / oursJpeg);
    }

    for (const auto& [path, format, name] :
         {std::tuple{jpeg, 3, "load + scale JPEG"}, std::tuple{png, 4, "load + scale PNG"}}) {
        const double ours =
            BestOf([&, path = path, format = format] { return LoadAndScale(path, format); });
        const double convert = BestOf([&, path = path] {
            return Run({"/usr/bin/convert", path, "-resize", canvas, resized});
        });
        Line(name, ours, convert, "convert -resize");
    }

    std::printf("peak memory loading the JPEG: %ld KB, %.2f x its %.0f KB pixel block\n", peakKb,
                peakKb / block, block);
    return 0;
}
