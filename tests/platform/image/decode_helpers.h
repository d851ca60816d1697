// Shared checks for the decoder tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "platform/image/decoders.h"
#include "platform/image/kit.h"

namespace image_fixtures {

inline bool Decode(const std::string& bytes, int format, CxImage& image) {
    platform::ImageInput input(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    CxImage loaded;
    if (!platform::DecodeImage(input, format, loaded)) {
        return false;
    }
    image.Swap(loaded);
    return true;
}

inline bool SameColor(platform::PaletteColor c, Rgb e, int tolerance = 0) {
    return std::abs(c.red - e.red) <= tolerance && std::abs(c.green - e.green) <= tolerance &&
           std::abs(c.blue - e.blue) <= tolerance;
}

// Every pixel, row by row from the top, against `expected`.
inline void ExpectPixels(const CxImage& image, const std::vector<Rgb>& expected,
                         int tolerance = 0) {
    ASSERT_EQ(static_cast<size_t>(image.Width() * image.Height()), expected.size());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb e = expected[static_cast<size_t>(y * image.Width() + x)];
            const platform::PaletteColor c = image.ColorAt(x, y);
            EXPECT_TRUE(SameColor(c, e, tolerance))
                << "pixel " << x << "," << y << " is " << int(c.red) << "," << int(c.green) << ","
                << int(c.blue) << " not " << int(e.red) << "," << int(e.green) << ","
                << int(e.blue);
        }
    }
}

inline constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0},
    kBlue{0, 0, 255}, kGrey{128, 128, 128};
// The six colours above, in that order, as a palette.
inline const std::vector<Rgb> kPalette = {kBlack, kWhite, kRed, kGreen, kBlue, kGrey};

// A file's bytes from their values.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s += static_cast<char>(v);
    }
    return s;
}

// `unit` `count` times over, made by doubling: large paddings are costly
// to build a few bytes at a time.
inline std::string Repeated(const std::string& unit, size_t count) {
    const size_t total = unit.size() * count;
    std::string out;
    out.reserve(total);
    out = count > 0 ? unit : std::string();
    while (!out.empty() && out.size() * 2 <= total) {
        out.append(out);
    }
    out.append(out, 0, total - out.size());
    return out;
}

// A 32-bit value as four bytes, the most significant first.
inline std::string Be32(uint32_t v) {
    return Bytes({static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF),
                  static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)});
}

// Where the n-th scan (from 0) of a JPEG starts (its marker); 0 when it has
// fewer scans.
inline size_t ScanMarker(const std::string& jpeg, int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = jpeg.find("\xFF\xDA", at + 1);
        if (at == std::string::npos) {
            return 0;
        }
    }
    return at;
}

}  // namespace image_fixtures
