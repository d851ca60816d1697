#include "platform/image/pixel_memory.h"

#include <sys/mman.h>

#include <new>

namespace platform {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kPage = 4096;

size_t RoundUp(size_t value, size_t unit) {
    return (value + unit - 1) / unit * unit;
}

// Maps more than asked, then gives back what lies outside a huge-page
// aligned range, so the kernel can back the block with huge pages.
uint8_t* MapAligned(size_t bytes) {
    const size_t mapped = bytes + kHugePage;
    void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) {
        munmap(area, aligned - start);
    }
    const uintptr_t end = aligned + bytes;
    const uintptr_t mappedEnd = start + mapped;
    if (mappedEnd > end) {
        munmap(reinterpret_cast<void*>(end), mappedEnd - end);
    }
    // Only a hint: without huge pages the block works the same, slower.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<uint8_t*>(aligned);
}

}  // namespace

void PixelMemoryDeleter::operator()(uint8_t* block) const {
    if (mappedBytes != 0) {
        munmap(block, mappedBytes);
    } else {
        delete[] block;
    }
}

PixelMemory AllocatePixelMemory(size_t bytes) {
    if (bytes >= kHugePage) {
        const size_t rounded = RoundUp(bytes, kPage);
        if (uint8_t* block = MapAligned(rounded)) {
            return PixelMemory(block, PixelMemoryDeleter{rounded});
        }
        return PixelMemory(nullptr, PixelMemoryDeleter{});
    }
    return PixelMemory(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes], PixelMemoryDeleter{});
}

}  // namespace platform
