// Measures a black disc label printed on white: its outline and its hole,
// to a fraction of a pixel of the render.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "../platform/print/print_test_support.h"

namespace print_test {

// A black disc label on white, rendered antialiased: its outline and its
// hole across and down its middle, in pixels of the render, to a fraction
// of a pixel (each edge is where the darkness of the pixels around it adds
// up to).
struct DiscMeasure {
    double left = 0, right = 0, top = 0, bottom = 0;
    double holeLeft = 0, holeRight = 0, holeTop = 0, holeBottom = 0;
};

// Darkness of the samples [from, to) summed; a sample is 0 (white) to 1.
inline double Darkness(const std::vector<int>& line, int from, int to) {
    double sum = 0;
    for (int i = std::max(0, from); i < std::min(to, int(line.size())); ++i)
        sum += (255 - line[i]) / 255.0;
    return sum;
}

// The edges of the line's dark runs: outer left, hole left, hole right,
// outer right. Each is measured over the few samples around the first one
// past half dark.
inline std::array<double, 4> LineEdges(const std::vector<int>& line) {
    const int n = int(line.size());
    auto dark = [&](int i) { return line[i] < 128; };
    int a = 0;
    while (a < n && !dark(a))
        ++a;
    int d = n - 1;
    while (d >= 0 && !dark(d))
        --d;
    int b = (a + d) / 2, c = b;  // the hole, from the middle outwards
    while (b > a && !dark(b - 1))
        --b;
    while (c < d && !dark(c + 1))
        ++c;
    if (a >= n || d < 0)
        return {};
    const int w = 4;
    return {a + w - Darkness(line, a - w, a + w), b - w + Darkness(line, b - w, b + w),
            c + 1 + w - Darkness(line, c + 1 - w, c + 1 + w),
            d + 1 - w + Darkness(line, d + 1 - w, d + 1 + w)};
}

inline DiscMeasure MeasureDisc(const RgbPixels& page) {
    // The middle, from the dark pixels' extent.
    int left = page.width, right = -1, top = page.height, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.At(x, y)[0] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    DiscMeasure m;
    if (right < 0)
        return m;
    const int cx = (left + right + 1) / 2, cy = (top + bottom + 1) / 2;
    std::vector<int> row, column;
    for (int x = 0; x < page.width; ++x)
        row.push_back(page.At(x, cy)[0]);
    for (int y = 0; y < page.height; ++y)
        column.push_back(page.At(cx, y)[0]);
    const auto across = LineEdges(row);
    const auto down = LineEdges(column);
    m = {across[0], across[3], down[0], down[3], across[1], across[2], down[1], down[2]};
    return m;
}

// Edges measured at 600 dpi, each to a fraction of a pixel: within 0.02 mm
// of the template's millimetres.
inline constexpr double kEdgeMm = 0.02;

}  // namespace print_test
