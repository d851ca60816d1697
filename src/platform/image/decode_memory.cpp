/*
 * Byte accounting for one decode. The counted creators take the bytes before allocating and give
 * them back when creation fails, so InUse tracks what the decode holds.
 */
#include "platform/image/decode_memory.h"

namespace platform {

bool DecodeMemory::Fits(uint64_t bytes) {
    // Comparing against the room left avoids overflowing m_inUse + bytes. Take adds only within
    // the bound, so in-use never passes the limit. With a limit of 100 and 90 in use, 10 fits and
    // 11 is refused.
    if (bytes > m_limit - m_inUse) {
        m_refused = true;
        return false;
    }
    return true;
}

bool DecodeMemory::Take(uint64_t bytes) {
    if (!Fits(bytes)) {
        return false;
    }
    m_inUse += bytes;
    if (m_inUse > m_peak) {
        m_peak = m_inUse;
    }
    return true;
}

bool CreateCounted(Image& out, DecodeMemory& memory, int width, int height, int depth,
                   int sourceBitsPerPixel) {
    // Both the source's bits per pixel (when given) and the stored depth must pass the block
    // limit.
    if (!PixelBlockFits(width, height, sourceBitsPerPixel > 0 ? sourceBitsPerPixel : depth) ||
        !PixelBlockFits(width, height, depth)) {
        return false;
    }
    // The charge is the pixel block: RowBytes per row times the height.
    const uint64_t bytes = uint64_t{RowBytes(width, depth)} * static_cast<uint64_t>(height);
    if (!memory.Take(bytes)) {
        return false;
    }
    if (!out.Create(width, height, depth, sourceBitsPerPixel)) {
        memory.Give(bytes);
        return false;
    }
    return true;
}

bool CreateAlphaCounted(Image& out, DecodeMemory& memory) {
    // The alpha plane is charged separately, at one byte per pixel.
    const uint64_t bytes = static_cast<uint64_t>(out.Width()) * static_cast<uint64_t>(out.Height());
    if (!memory.Take(bytes)) {
        return false;
    }
    if (!out.CreateAlpha()) {
        memory.Give(bytes);
        return false;
    }
    return true;
}

}  // namespace platform
