// What one decode may allocate. The pixel block and every buffer a decoder
// needs on the way (a progressive JPEG's coefficients, libpng's rows, a
// BMP's file bytes) come out of one bound, so that a small file declaring a
// huge picture is refused before anything large is allocated for it.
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
    bool Fits(uint64_t bytes) const { return bytes <= m_limit - m_inUse; }
    // Counts `bytes` as allocated; false, counting nothing, past the bound.
    bool Take(uint64_t bytes);
    void Give(uint64_t bytes) { m_inUse -= bytes < m_inUse ? bytes : m_inUse; }

    uint64_t InUse() const { return m_inUse; }
    uint64_t Left() const { return m_limit - m_inUse; }
    // The most that was ever in use at once: what a test reads.
    uint64_t Peak() const { return m_peak; }

  private:
    uint64_t m_limit;
    uint64_t m_inUse = 0;
    uint64_t m_peak = 0;
};

// Image::Create and CreateAlpha with their bytes counted in `memory`.
bool CreateCounted(Image& out, DecodeMemory& memory, int width, int height, int depth,
                   int sourceBitsPerPixel = 0);
bool CreateAlphaCounted(Image& out, DecodeMemory& memory);

}  // namespace platform
