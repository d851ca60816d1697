// Memory for pixel blocks. Large blocks come straight from the kernel on
// huge pages: a 24-megapixel scan otherwise spends most of its load time in
// page faults, one per 4 KB of pixels touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

struct PixelMemoryDeleter {
    size_t mappedBytes = 0;  // 0: the block came from new[]
    void operator()(uint8_t* block) const;
};

using PixelMemory = std::unique_ptr<uint8_t[], PixelMemoryDeleter>;

// An uninitialised block of `bytes` bytes, or null when there is no memory.
PixelMemory AllocatePixelMemory(size_t bytes);

}  // namespace platform
