// Small pictures made by the tests themselves, in each file format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_fixtures {

struct Rgb {
    uint8_t red, green, blue;
};

// A BMP file or packed DIB built field by field, so tests can also break it.
struct DibSpec {
    uint32_t headerSize = 40;  // below 40: an OS/2 2.x header cut to that size
    int32_t width = 0;
    int32_t height = 0;  // negative: top-down rows
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> masks;  // written after a 40-byte header, or inside a larger one
    std::vector<Rgb> palette;     // written as 4-byte entries (3-byte for a 12-byte header)
    std::string pixels;           // stored rows exactly as they go into the file
};
std::string PackedDib(const DibSpec& desc);
std::string BmpFile(const DibSpec& desc);

// PNG through libpng: `rows` holds each row packed as PNG stores it.
struct PngSpec {
    int width = 0;
    int height = 0;
    int colorType = 0;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<Rgb> palette;
    std::vector<uint8_t> paletteAlpha;     // tRNS of a palette picture
    int transparentGrey = -1;              // tRNS of a grey picture
    std::vector<uint16_t> transparentRgb;  // tRNS of an RGB picture: red, green, blue
    std::vector<std::string> rows;
};
std::string Png(const PngSpec& desc);
// A large PNG of all-zero RGBA pixels, written row by row.
std::string BlankRgbaPng(int width, int height);

// JPEG through libjpeg at the best quality; `samples` are rows of RGB or
// grey, or of CMYK for 4 components (stored as given, as Adobe does).
std::string Jpeg(int width, int height, int components, const std::string& samples,
                 bool progressive = false);
// The same JPEG with an EXIF block (APP1) after its start marker that holds
// one orientation tag, in Intel or Motorola byte order.
std::string WithExifOrientation(const std::string& jpeg, int orientation, bool bigEndian = false);

// GIF through giflib: one frame of palette indices.
struct GifSpec {
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<Rgb> palette;  // 2, 4, ... 256 entries
    int transparent = -1;
    std::vector<uint8_t> indices;  // width x height
};
std::string Gif(const GifSpec& desc);

}  // namespace image_fixtures
