/*
 * Writes the benchmarks' input files. FillRow makes one row of synthetic RGB pixels from its row
 * index alone, and WriteJpeg and WritePng feed such rows one at a time to libjpeg and libpng, so
 * no whole picture is held in memory. WriteOrientedCopy reads an existing JPEG, inserts an EXIF
 * block after its first two bytes and writes the result through a temporary file.
 */
#include "image_bench_files.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace image_bench {
namespace {

void FillRow(std::vector<unsigned char>& row, int width, int y) {
    // The noise is seeded from the row index alone, so each row, and with it each file, comes out
    // the same on every call.
    uint32_t noise = 0x9E3779B9u * static_cast<uint32_t>(y + 1);
    for (int x = 0; x < width; ++x) {
        noise = noise * 1664525u + 1013904223u;
        // The top four bits less 8 give noise from -8 to 7, which is added to each channel and
        // clamped to 0..255.
        const int n = static_cast<int>(noise >> 28) - 8;
        // Red rises across the row: at x = 3000 of 6000 it is 127 before noise.
        row[3 * x + 0] = static_cast<unsigned char>(std::clamp((x * 255) / width + n, 0, 255));
        row[3 * x + 1] = static_cast<unsigned char>(std::clamp((y * 255) / 4000 % 256 + n, 0, 255));
        row[3 * x + 2] = static_cast<unsigned char>(std::clamp(((x + y) / 16) % 256 + n, 0, 255));
    }
}

}  // namespace

bool WriteJpeg(const std::string& path, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // libjpeg's defaults depend on in_color_space, so that must be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        FillRow(row, width, y);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

bool WritePng(const std::string& path, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    // libpng jumps back here on an error; the handles and the file are then released and false is
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        FillRow(row, width, y);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool WriteOrientedCopy(const std::string& from, const std::string& to, char orientation) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) {
        return false;
    }
    std::string bytes;
    char chunk[65536];
    // The whole source is read into memory in 64 KB pieces.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        bytes.append(chunk, n);
    }
    const bool read = !std::ferror(in);
    std::fclose(in);
    if (!read || bytes.size() < 2) {
        return false;
    }
    // APP1 "Exif", a little-endian TIFF header and one entry: tag 0x0112.
    std::string exif(
        "\xFF\xE1\x00\x22"
        "Exif\0\0"
        "II\x2A\0\x08\0\0\0"
        "\x01\0"
        "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
        "\0\0\0\0",
        36);
    exif[28] = orientation;
    // Inserting at offset 2 places the block straight after the JPEG start marker, ahead of the
    // file's other segments.
    bytes.insert(2, exif);
    const std::string part = to + ".part";
    // Writing to a .part file and then renaming it means `to` never holds a half-written copy; on
    // any failure the part file is removed.
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written || std::rename(part.c_str(), to.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace image_bench
