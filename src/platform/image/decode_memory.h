// What one decode may allocate and what it may do. The pixel block and
// every buffer a decoder needs on the way (a progressive JPEG's
// coefficients, libpng's rows, a BMP's file bytes) come out of one bound,
// so that a small file declaring a huge picture is refused before anything
// large is allocated for it. The work a decoder does is bounded in
// proportion to the picture the file declares, so that a small file cannot
// keep a decoder busy for minutes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image/image.h"

namespace platform {

// The bound of one decode: a pixel block at the size limit, plus room for
// the rows, tables and stream state of a decoder reading it. The pixel
// block itself keeps its own exact limit (PixelBlockFits).
inline constexpr uint64_t kMaxDecodeBytes = kMaxPixelBlockBytes + (uint64_t{32} << 20);

class DecodeMemory {
  public:
    explicit DecodeMemory(uint64_t limit = kMaxDecodeBytes) : m_limit(limit) {}

    // True when `bytes` more would stay within the bound; takes nothing.
    // A false answer counts as a refusal.
    bool Fits(uint64_t bytes);
    // Counts `bytes` as allocated; false, counting nothing, past the bound.
    bool Take(uint64_t bytes);
    void Give(uint64_t bytes) { m_inUse -= bytes < m_inUse ? bytes : m_inUse; }

    uint64_t Limit() const { return m_limit; }
    uint64_t InUse() const { return m_inUse; }
    uint64_t Left() const { return m_limit - m_inUse; }
    // The most that was ever in use at once: what a test reads.
    uint64_t Peak() const { return m_peak; }
    // True once something was refused for want of room.
    bool Refused() const { return m_refused; }

  private:
    uint64_t m_limit;
    uint64_t m_inUse = 0;
    uint64_t m_peak = 0;
    bool m_refused = false;
};

// Units of a decoder's own work: a JPEG's blocks times what each scan over
// them costs, a PNG's compressed image bytes and their chunks, a GIF frame's
// coded bytes. Each decoder allows an amount in proportion to the picture
// once it has read the header, and gives up past it.
class DecodeWork {
  public:
    void Allow(uint64_t units) { m_limit = units; }
    // Counts `units` as done; false once the total passes the allowance.
    bool Spend(uint64_t units) {
        m_done += units;
        return m_done <= m_limit;
    }

    uint64_t Done() const { return m_done; }
    uint64_t Limit() const { return m_limit; }

  private:
    uint64_t m_done = 0;
    uint64_t m_limit = UINT64_MAX;
};

// Image::Create and CreateAlpha with their bytes counted in `memory`.
bool CreateCounted(Image& out, DecodeMemory& memory, int width, int height, int depth,
                   int sourceBitsPerPixel = 0);
bool CreateAlphaCounted(Image& out, DecodeMemory& memory);

}  // namespace platform
