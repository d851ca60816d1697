/*
 * Resizes pictures by nearest pixel or smoothly, and scales bands of shown rows. ScaleImage and
 * ScaleRowBand build the result in a separate picture and swap it in only on success, so a failure
 * leaves the caller's picture as it was. The smooth path makes non-24-bit pictures true colour,
 * averages areas when neither side grows and interpolates bilinearly otherwise. A turned or
 * mirrored picture is smoothed in stored row order, then made upright by a one-to-one
 * nearest-pixel pass.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image/kit.h"

namespace {

// Source position of each target pixel's centre.
std::vector<int> NearestMap(int from, int to) {
    std::vector<int> map(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        // Integer form of (i + 0.5) * from / to rounded down, in 64 bits so the product cannot
        // overflow: shrinking 4 to 2 gives 1 and 3, enlarging 2 to 4 gives 0, 0, 1, 1, and equal
        // sizes give each index itself.
        map[i] = static_cast<int>((2 * int64_t{i} + 1) * from / (2 * int64_t{to}));
    }
    return map;
}

// Rows [first, first + rows) of the picture as shown, by nearest pixel,
// read in place; a turned or mirrored picture pixel by pixel.
bool ScaleNearest(const CxImage& image, int first, int rows, int width, int height,
                  CxImage& scaled) {
    if (!scaled.CreateLike(image, width, height)) {
        return false;
    }
    const std::vector<int> xs = NearestMap(image.ShownWidth(), width);
    // Only the band's rows are mapped; first is added to each entry below.
    const std::vector<int> ys = NearestMap(rows, height);
    const int depth = image.Depth();
    // A turn or mirror means stored rows differ from shown ones, so pixels go one by one in shown
    // coordinates.
    if (image.Orientation() != platform::EncodedOrientation{}) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.CopyShownPixel(xs[x], first + ys[y], scaled, x, y);
        }
        return true;
    }
    for (int y = 0; y < height; ++y) {
        const int sy = first + ys[y];
        const uint8_t* src = image.Row(sy);
        uint8_t* dst = scaled.Row(y);
        // 24-bit pixels are copied as 3 bytes, 8-bit ones as one index byte; other depths go
        // through the per-pixel index calls.
        if (depth == 24) {
            for (int x = 0; x < width; ++x, dst += 3) {
                const uint8_t* p = src + 3 * static_cast<size_t>(xs[x]);
                dst[0] = p[0], dst[1] = p[1], dst[2] = p[2];
            }
        } else if (depth == 8) {
            for (int x = 0; x < width; ++x) {
                dst[x] = src[xs[x]];
            }
        } else {
            for (int x = 0; x < width; ++x) {
                scaled.SetIndex(x, y, image.IndexAt(xs[x], sy));
            }
        }
        // Alpha is sampled at the same source columns, so it stays aligned with the colour.
        if (image.HasAlpha()) {
            const uint8_t* a = image.AlphaRow(sy);
            uint8_t* da = scaled.AlphaRow(y);
            for (int x = 0; x < width; ++x) {
                da[x] = a[xs[x]];
            }
        }
    }
    return true;
}

// A palette picture as 24-bit colour; its transparent colour becomes alpha.
bool ToTrueColor(const CxImage& image, CxImage& color) {
    if (!color.Create(image.Width(), image.Height(), 24)) {
        return false;
    }
    const int transparent = image.TransparentIndex();
    // A transparent index below zero means none; alpha is made only when the source has alpha or a
    // transparent colour.
    if ((image.HasAlpha() || transparent >= 0) && !color.CreateAlpha()) {
        return false;
    }
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* dst = color.Row(y);
        for (int x = 0; x < image.Width(); ++x, dst += 3) {
            const int index = image.IndexAt(x, y);
            const platform::PaletteColor c = image.Palette()[static_cast<size_t>(index)];
            // Rows are stored blue, green, red.
            dst[0] = c.blue, dst[1] = c.green, dst[2] = c.red;
            if (color.HasAlpha()) {
                const uint8_t a = image.HasAlpha() ? image.AlphaRow(y)[x] : 255;
                // The transparent index forces alpha 0, overriding any alpha the pixel had.
                color.AlphaRow(y)[x] = index == transparent ? 0 : a;
            }
        }
    }
    return true;
}

// Area averaging. Along one axis, source pixel s covers [s*to, (s+1)*to) and
// target pixel d covers [d*from, (d+1)*from) in the same units; when
// shrinking, a source pixel touches at most two target pixels.
struct Share {
    int first;      // the target pixel it falls in first
    uint32_t part;  // its overlap with that pixel
    uint32_t rest;  // its overlap with the next one
};

// Shrinking 3 to 2: pixel 0 spans [0,2) and gives 2 to target 0; pixel 1 spans [2,4), giving 1 to
// target 0 and 1 to target 1; pixel 2 gives 2 to target 1. Each target collects from = 3 units and
// each source gives part + rest = to.
std::vector<Share> AreaShares(int from, int to) {
    std::vector<Share> shares(static_cast<size_t>(from));
    for (int s = 0; s < from; ++s) {
        const int64_t lo = int64_t{s} * to;
        const int64_t d = lo / from;
        const int64_t boundary = (d + 1) * from;
        const int64_t hi = lo + to;
        shares[s].first = static_cast<int>(d);
        shares[s].part = static_cast<uint32_t>(std::min(hi, boundary) - lo);
        shares[s].rest = static_cast<uint32_t>(hi > boundary ? hi - boundary : 0);
    }
    return shares;
}

// Samples are premultiplied by alpha (and alpha by 255) when the picture has
// an alpha plane, so that transparent pixels lend no colour.
template <bool kAlpha>
void AreaAverage(const CxImage& image, CxImage& scaled) {
    constexpr int kChannels = kAlpha ? 4 : 3;
    const int sw = image.Width();
    const int sh = image.Height();
    const int dw = scaled.Width();
    const int dh = scaled.Height();
    const std::vector<Share> xs = AreaShares(sw, dw);
    const std::vector<Share> ys = AreaShares(sh, dh);
    // Each target pixel gathers weight sw along x times sh along y, so sw*sh turns the sums into
    // averages.
    const uint64_t total = uint64_t(sw) * uint64_t(sh);
    // The spare slot takes the last column's rest, which is zero when shrinking, and lies beyond
    // current and next.
    std::vector<uint64_t> line((dw + 1) * size_t{kChannels});
    std::vector<uint64_t> current(dw * size_t{kChannels}, 0);
    std::vector<uint64_t> next(dw * size_t{kChannels}, 0);

    auto flush = [&](int y) {
        uint8_t* dst = scaled.Row(y);
        for (int x = 0; x < dw; ++x, dst += 3) {
            const uint64_t* sum = &current[x * size_t{kChannels}];
            if constexpr (kAlpha) {
                // The summed alpha times shares, so colour is divided by alpha-weighted area; an
                // area with no alpha at all comes out black.
                const uint64_t weight = sum[3] / 255;
                for (int c = 0; c < 3; ++c) {
                    dst[c] = weight ? static_cast<uint8_t>(
                                          std::min<uint64_t>(255, (sum[c] + weight / 2) / weight))
                                    : 0;
                }
                scaled.AlphaRow(y)[x] = static_cast<uint8_t>((sum[3] / 255 + total / 2) / total);
            } else {
                for (int c = 0; c < 3; ++c) {
                    dst[c] = static_cast<uint8_t>((sum[c] + total / 2) / total);
                }
            }
        }
    };

    int row = 0;
    for (int sy = 0; sy < sh; ++sy) {
        std::fill(line.begin(), line.end(), 0);
        const uint8_t* src = image.Row(sy);
        const uint8_t* alpha = kAlpha ? image.AlphaRow(sy) : nullptr;
        for (int sx = 0; sx < sw; ++sx, src += 3) {
            uint64_t* to = &line[xs[sx].first * size_t{kChannels}];
            const uint32_t part = xs[sx].part;
            const uint32_t rest = xs[sx].rest;
            uint32_t sample[kChannels];
            if constexpr (kAlpha) {
                const uint32_t a = alpha[sx];
                sample[0] = src[0] * a, sample[1] = src[1] * a, sample[2] = src[2] * a;
                sample[3] = a * 255;
            } else {
                sample[0] = src[0], sample[1] = src[1], sample[2] = src[2];
            }
            for (int c = 0; c < kChannels; ++c) {
                to[c] += uint64_t{sample[c]} * part;
                to[c + kChannels] += uint64_t{sample[c]} * rest;
            }
        }
        const Share& share = ys[sy];
        // Once a source row starts in a later target row, the current one is complete. With to no
        // more than from, first grows by at most one per source row; the last row is written after
        // the loop.
        while (share.first > row) {
            flush(row);
            std::swap(current, next);
            std::fill(next.begin(), next.end(), 0);
            ++row;
        }
        for (size_t i = 0; i < current.size(); ++i) {
            current[i] += line[i] * share.part;
            next[i] += line[i] * share.rest;
        }
    }
    flush(row);
}

// Bilinear interpolation between the four source pixels around each target
// pixel's centre, with weights in 1/256 steps.
struct Tap {
    int lo, hi;
    uint32_t weight;  // of hi, 0..256
};

std::vector<Tap> BilinearTaps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        // Centres aligned, then clamped to the edges: enlarging 2 to 4 gives positions 0 (from
        // -0.25), 0.25, 0.75 and 1 (from 1.25), so weights 0, 64, 192 and 0.
        const double pos = std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1.0);
        const int lo = static_cast<int>(pos);
        taps[i] =
            Tap{lo, std::min(lo + 1, from - 1), static_cast<uint32_t>((pos - lo) * 256 + 0.5)};
    }
    return taps;
}

void Bilinear(const CxImage& image, CxImage& scaled) {
    const std::vector<Tap> xs = BilinearTaps(image.Width(), scaled.Width());
    const std::vector<Tap> ys = BilinearTaps(image.Height(), scaled.Height());
    const bool hasAlpha = image.HasAlpha();
    for (int y = 0; y < scaled.Height(); ++y) {
        const Tap& ty = ys[y];
        const uint8_t* rows[2] = {image.Row(ty.lo), image.Row(ty.hi)};
        const uint8_t* alphas[2] = {hasAlpha ? image.AlphaRow(ty.lo) : nullptr,
                                    hasAlpha ? image.AlphaRow(ty.hi) : nullptr};
        uint8_t* dst = scaled.Row(y);
        for (int x = 0; x < scaled.Width(); ++x, dst += 3) {
            const Tap& tx = xs[x];
            // The four weights sum to 256 * 256 = 65536.
            const uint32_t w[4] = {(256 - tx.weight) * (256 - ty.weight),
                                   tx.weight * (256 - ty.weight), (256 - tx.weight) * ty.weight,
                                   tx.weight * ty.weight};
            const int px[4] = {tx.lo, tx.hi, tx.lo, tx.hi};
            uint64_t sums[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const uint8_t* p = rows[k / 2] + 3 * static_cast<size_t>(px[k]);
                // Without alpha each tap counts 1 and sums[3] is 65536, a plain weighted average;
                // with alpha, transparent neighbours lend no colour.
                const uint32_t a = hasAlpha ? alphas[k / 2][px[k]] : 1;
                for (int c = 0; c < 3; ++c) {
                    sums[c] += uint64_t{w[k]} * p[c] * a;
                }
                sums[3] += uint64_t{w[k]} * a;
            }
            for (int c = 0; c < 3; ++c) {
                dst[c] = sums[3] ? static_cast<uint8_t>(
                                       std::min<uint64_t>(255, (sums[c] + sums[3] / 2) / sums[3]))
                                 : 0;
            }
            if (hasAlpha) {
                // sums[3] is the blended alpha times 65536; adding half and shifting by 16 bits
                // rounds it.
                scaled.AlphaRow(y)[x] = static_cast<uint8_t>((sums[3] + 32768) >> 16);
            }
        }
    }
}

// The rows smoothed to width x height, whatever the picture's orientation.
bool ScaleRowsSmooth(const CxImage& image, int width, int height, CxImage& scaled) {
    if (image.Depth() != 24) {
        CxImage color;
        // The converted picture is 24-bit, so the recursion stops after one step.
        return ToTrueColor(image, color) && ScaleRowsSmooth(color, width, height, scaled);
    }
    if (!scaled.CreateLike(image, width, height)) {
        return false;
    }
    // Growing either side, even while the other shrinks, goes to bilinear.
    const bool shrinking = width <= image.Width() && height <= image.Height();
    if (shrinking && image.HasAlpha()) {
        AreaAverage<true>(image, scaled);
    } else if (shrinking) {
        AreaAverage<false>(image, scaled);
    } else {
        Bilinear(image, scaled);
    }
    return true;
}

bool ScaleSmooth(const CxImage& image, int width, int height, CxImage& scaled) {
    if (image.Orientation() == platform::EncodedOrientation{})
        return ScaleRowsSmooth(image, width, height, scaled);
    // The rows smoothed to the turned size, then that result (never more
    // than the size asked for) made upright.
    const bool across = image.Orientation().turns % 2 != 0;
    CxImage rows;
    if (!ScaleRowsSmooth(image, across ? height : width, across ? width : height, rows))
        return false;
    rows.SetOrientation(image.Orientation());
    // rows already has the turned size, so NearestMap maps each pixel to itself and this pass only
    // reorders pixels.
    return ScaleNearest(rows, 0, rows.ShownHeight(), width, height, scaled);
}

}  // namespace

bool ScaleImage(CxImage& image, int width, int height, int mode) {
    if (!image.HasPixels() || width < 1 || height < 1) {
        return false;
    }
    CxImage scaled;
    // Mode 1 picks nearest pixel; any other value picks smooth scaling.
    const bool ok = mode == 1 ? ScaleNearest(image, 0, image.ShownHeight(), width, height, scaled)
                              : ScaleSmooth(image, width, height, scaled);
    if (!ok) {
        return false;
    }
    image.Swap(scaled);
    return true;
}

bool ScaleRowBand(const CxImage& image, int top, int bottom, int width, int height,
                  CxImage& target) {
    // Shown rows clamped to the picture; a band empty after clamping fails and leaves target as it
    // was.
    const int first = std::clamp(top, 0, image.ShownHeight());
    const int last = std::clamp(bottom, 0, image.ShownHeight());
    CxImage scaled;
    if (!image.HasPixels() || last <= first || width < 1 || height < 1 ||
        !ScaleNearest(image, first, last - first, width, height, scaled)) {
        return false;
    }
    target.Swap(scaled);
    return true;
}
